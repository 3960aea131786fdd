#pragma once

#include "data/UpdateModule.h"

namespace widgets {

// The table upgrades' report as the user sees it at the start: the beep and a plain
// message box before each step, a plain box for what a step changed, an error box for a
// step that failed (all through platform::messages()).
class UpgradeMessages final : public data::UpgradeReport {
public:
    void upgrading(const QString& message) override;
    void changed(const QString& message) override;
    void failed(const QString& message) override;
};

}  // namespace widgets
