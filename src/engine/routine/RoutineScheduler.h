#pragma once
// RoutineScheduler: runs every timed routine of the game. The frame loop calls ResumeDue() after the
// behaviours' Update and ResumeEndOfFrame() at the end of the frame; the scene starts routines for its
// components (the owner is an opaque key) and stops all of an owner's routines when it is disabled or
// destroyed. Main thread only.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineWaits.h"

namespace engine {

class RoutineScheduler {
public:
    // Starts the routine and runs it at once up to its first suspension. An empty routine, or one that
    // was started before, is refused with a logged error (the handle of the running one is returned).
    // `subject`: the object the routine works for when it runs on another owner (a shared runner); it is
    // stopped with that object too (StopFor). Nested routines inherit owner and subject.
    static RoutineHandle Start(Routine routine, const void* owner = nullptr, std::string name = {},
                               const void* subject = nullptr);

    // Stopping destroys the routine's frame and those of its nested routines; a routine that stops itself
    // (or its owner) runs on to its next suspension and is destroyed there. Stopped routines never resume.
    // A routine waiting for the stopped one resumes in the next resume phase.
    static void Stop(RoutineHandle handle);
    static void Stop(const Routine& routine);
    // Every running routine of that owner started under that name.
    static void StopByName(const void* owner, std::string_view name);
    static void StopAll(const void* owner);
    // Every running routine owned by `object` or started on its behalf (the object goes away).
    static void StopFor(const void* object);

    static bool IsRunning(RoutineHandle handle);

    // Frame phase: resumes every routine whose wait is due, in start order. Routines started or suspended
    // during this phase are not resumed again in it.
    static void ResumeDue();
    // Frame phase: resumes routines waiting for the end of the frame.
    static void ResumeEndOfFrame();

    // Stops and destroys everything (tests, shutdown).
    static void Clear();
    // Running routines, nested ones included.
    static size_t Count();
};

}  // namespace engine
