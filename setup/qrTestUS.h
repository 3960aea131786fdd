#pragma once

// The test page on US letter paper (TfmqrTestUS).

#include "setup/TestPage.h"

// The test page on US letter paper, for the United States.
class TfmqrTestUS : public TestPage {
public:
    TfmqrTestUS();
    static const TestPageDesign& design();
};
