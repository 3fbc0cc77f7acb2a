#pragma once
// The hints of the guide window: a talk bubble that types its text out and closes on the first tap
// after it is complete (with a title, or with a closing line), and a plain hint with an OK button.

#include <functional>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class GuideWindow;

class GuideHintView {
public:
    GuideHintView(engine::GameObject* go, GuideWindow* owner);
    virtual ~GuideHintView() = default;
    GuideHintView(const GuideHintView&) = delete;
    GuideHintView& operator=(const GuideHintView&) = delete;

    engine::Ref<engine::GameObject> gameObject;
    engine::Ref<engine::Transform> transform;
    std::function<void()> closeCallBack;

    virtual void Show(std::function<void()> callBack);
    virtual void Update() {}
    // Hides the hint, closes the guide window, then runs the callback once.
    virtual void Hide();
    bool IsShown() const;

protected:
    GuideWindow* owner_;
};

class GuideHintTalkView : public GuideHintView {
public:
    GuideHintTalkView(engine::GameObject* go, GuideWindow* owner);
    ~GuideHintTalkView() override;

    engine::Ref<engine::ui::Text> txtTitle;  // "Hint_bg/txtTitle"
    engine::Ref<engine::ui::Text> txtDesc;   // "Hint_bg/txtDesc"
    bool isShowOver = false;
    engine::Tween txtTw;
    std::string strDesc;

    // Seconds the text takes to type out: 1.5 under 50 characters, else length / 25 whole seconds, at
    // most 2.5.
    static float TypeDuration(size_t characters);

    // Talk: with a title (hidden when empty).
    void Show(const std::string& desc, const std::string& title, std::function<void()> callBack);
    void Update() override;
    void Hide() override;

protected:
    void StartTyping(const std::string& key, std::function<void()> callBack);
    // A line shown through its key, or hidden when there is none.
    static void ShowLine(engine::ui::Text* text, const std::string& key);
};

class GuideHintTalkEndView : public GuideHintTalkView {
public:
    GuideHintTalkEndView(engine::GameObject* go, GuideWindow* owner);

    engine::Ref<engine::ui::Text> txtEnd;  // "Hint_bg/txtEnd"

    // TalkEnd: with a closing line (hidden when empty).
    void ShowEnd(const std::string& desc, const std::string& end, std::function<void()> callBack);
};

class GuideHintFuncView : public GuideHintView {
public:
    GuideHintFuncView(engine::GameObject* go, GuideWindow* owner);
    ~GuideHintFuncView() override;

    engine::Ref<engine::ui::Button> btnClick;  // "BtnOk"
};
