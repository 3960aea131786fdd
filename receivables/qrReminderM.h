#pragma once

// The printed payment reminder on A4 paper (TfmqrReminderM).

#include "receivables/ReminderLayout.h"

// The printed payment reminder on A4 paper, for every country but the United States.
class TfmqrReminderM : public receivables::ReminderLayout {
public:
    TfmqrReminderM();
    static const receivables::ReminderLayoutDesign& design();
};
