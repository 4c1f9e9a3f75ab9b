#pragma once
// Receives the application events of an input script, so the driver can pause the frame loop,
// move focus or end the run.

namespace engine {

class ScriptSink {
  public:
    virtual ~ScriptSink() = default;
    virtual void OnScriptPause() = 0;
    virtual void OnScriptResume() = 0;
    // false for focus-lost, true for focus.
    virtual void OnScriptFocus(bool focused) = 0;
    virtual void OnScriptQuit() = 0;
};

}  // namespace engine
