#pragma once
// AccessMgr: the player's accessibility settings (interface scale, reduced motion, colour-blind-safe
// material marks). They belong to the machine, not to the progress: they live in the settings file
// beside the save, next to the window's place, so that a damaged file costs no progress and a new save
// keeps them.

#include <string>

#include "framework/base/Singleton.h"

class AccessMgr : public Singleton<AccessMgr> {
public:
    static constexpr int kMinScale = 80;
    static constexpr int kMaxScale = 150;
    static constexpr int kScaleStep = 10;

    // Reads the settings from `file` and applies them; the file is where changes are written from now on
    // (empty: nothing is kept). A file that is not what the game wrote gives the defaults for what it
    // spoils, with one log line.
    void Load(const std::string& file);

    // Interface scale in percent, kMinScale - kMaxScale.
    int UiScale() const { return uiScale_; }
    // Clamped into the range; applied to every canvas at once and written to the file.
    void SetUiScale(int percent);
    // This run's scale (the command line's), clamped and applied but not written: the file keeps the
    // player's own until they change it in the settings window.
    void OverrideUiScale(int percent);
    bool ReducedMotion() const { return reducedMotion_; }
    void SetReducedMotion(bool on);
    bool ColourMarks() const { return colourMarks_; }
    void SetColourMarks(bool on);

    ~AccessMgr() override;

private:
    friend class Singleton<AccessMgr>;
    AccessMgr();
    void Apply() const;
    void Save() const;

    std::string file_;
    int uiScale_ = 100;
    int keptUiScale_ = 100;  // what the file holds
    bool reducedMotion_ = false;
    bool colourMarks_ = false;
};
