#include "model/schedule/ScheduleQueueInfo.h"

#include "framework/msg/Send.h"

void ScheduleQueueInfo::Update(float dt) {
    if (!(TimeLeft > 0.0f)) return;
    secondTime += dt;
    if (secondTime >= 1.0f) {
        secondTime -= 1.0f;
        TimeLeft -= 1.0f;
        // A restored value need not be whole: running out is crossing 0, not landing on it.
        if (!(TimeLeft > 0.0f)) {
            TimeLeft = 0.0f;
            Send::SendMsg(SendType::RefreshScheduleUIView);
        }
    }
    if (TimeCallBack) TimeCallBack();
}
