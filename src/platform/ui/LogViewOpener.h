#pragma once
// LogViewOpener: who opens the log viewer when the version label asks for it. The ad placement manager
// binds itself; until then the null opener only says (once) that there is no viewer in this build.

class LogViewOpener {
public:
    virtual ~LogViewOpener() = default;
    virtual void openLogView() = 0;

    // The bound opener, or the null one. Binding null restores the null one.
    static LogViewOpener& Current();
    static void Bind(LogViewOpener* opener);
};

class NullLogViewOpener : public LogViewOpener {
public:
    void openLogView() override;

private:
    bool told_ = false;
};
