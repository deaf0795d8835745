#pragma once

namespace zarvo {

// What a transaction touches besides the link: progress bar 1051 and the nine voice slots.
class TransactView {
public:
    virtual ~TransactView() = default;
    virtual void setProgress(int value) = 0;
    virtual void clearVoiceSlots() = 0;
};

}  // namespace zarvo
