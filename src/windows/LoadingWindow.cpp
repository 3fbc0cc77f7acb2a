#include "windows/LoadingWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "framework/msg/Send.h"
#include "framework/util/Util.h"

void LoadingWindow::InitCtrl() {
    txtNum = Util::GetChildControl<engine::ui::Text>(&gameObject(), "Root/fillBg/Num");
    imgIcon = Util::GetChildControl<engine::ui::Image>(&gameObject(), "Root/fillBg/fill");
    if (!txtNum) engine::Log::Error("LoadingWindow: no text at Root/fillBg/Num");
    if (!imgIcon) engine::Log::Error("LoadingWindow: no image at Root/fillBg/fill");
    // The bar grows from the left however the asset left the image.
    if (auto* img = imgIcon.Get(); img && img->type() != engine::ui::ImageType::Filled) {
        img->SetType(engine::ui::ImageType::Filled);
        img->SetFillMethod(engine::ui::FillMethod::Horizontal);
        img->SetFillOrigin(0);
    }
    // Listened to for the window's whole life rather than only while open: the last report (10 / 10)
    // comes in the same step that switches to the main state and closes this window, and the bar should
    // still reach its end during the fade-out.
    Send::RegisterMsg(SendType::LoadingProgress, BroadcastCallBack(this, &LoadingWindow::OnLoadingProgress));
}

void LoadingWindow::OnDestroy() {
    if (Send::HasInstance())
        Send::UnregisterMsg(SendType::LoadingProgress,
                            BroadcastCallBack(this, &LoadingWindow::OnLoadingProgress));
    BaseWindow::OnDestroy();
}

void LoadingWindow::OnPreOpen() {
    complete = false;
    ShowProgress(0.0f);
}

void LoadingWindow::OnLoadingProgress(const MsgArgs& args) { ShowProgress(args.Float(0)); }

void LoadingWindow::ShowProgress(float p) {
    // A broken report shows as no progress rather than a garbled bar.
    float v = std::isfinite(p) ? std::clamp(p, 0.0f, 1.0f) : 0.0f;
    if (v >= 1.0f) complete = true;
    if (auto* img = imgIcon.Get()) img->SetFillAmount(v);
    if (auto* txt = txtNum.Get()) txt->SetText(engine::FormatNumber(v, "0.0%"));
}
