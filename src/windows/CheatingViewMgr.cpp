/*
 * Keeps the template and its parent from Init, then makes, labels and stores one copy per AddData
 * call. Init must come first, since without a template AddData returns null.
 */
#include "windows/CheatingViewMgr.h"

#include "engine/core/Log.h"
#include "windows/WindowControls.h"

void CheatingViewMgr::Init(engine::GameObject* temp, std::string entryPrefab) {
    views.clear();
    entryPrefab_ = std::move(entryPrefab);
    objGo = temp;
    transParent = temp ? temp->transform().parent() : nullptr;
}

CheatingView* CheatingViewMgr::AddData(const std::string& strDesc, std::function<void()> acCallBack) {
    engine::GameObject* temp = objGo.Get();
    if (!temp) {
        engine::Log::Error("CheatingViewMgr: no entry template; \"" + strDesc + "\" is left out");
        return nullptr;
    }
    engine::GameObject* copy = WindowControls::CopyTemplate(entryPrefab_, transParent.Get());
    if (!copy) return nullptr;
    copy->SetLayer(temp->layer());
    copy->SetActive(true);
    auto view = std::make_unique<CheatingView>(copy);
    view->SetData(strDesc, std::move(acCallBack));
    views.push_back(std::move(view));
    // The views vector owns the entry; the pointer stays valid as the vector grows, until the next
    // Init clears it.
    return views.back().get();
}
