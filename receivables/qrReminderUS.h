#pragma once

// The printed payment reminder on US letter paper (TfmqrReminderUS).

#include "receivables/ReminderLayout.h"

// The printed payment reminder on US letter paper, with two address lines.
class TfmqrReminderUS : public receivables::ReminderLayout {
public:
    TfmqrReminderUS();
    static const receivables::ReminderLayoutDesign& design();
};
