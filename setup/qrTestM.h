#pragma once

// The test page on A4 paper (TfmqrTestM).

#include "setup/TestPage.h"

// The test page on A4 paper, for every country but the United States.
class TfmqrTestM : public TestPage {
public:
    TfmqrTestM();
    static const TestPageDesign& design();
};
