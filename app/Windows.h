#pragma once

// Process-wide references to the windows that other windows must reach while they are
// open. A menu command sets a reference when it creates the window and clears it when it
// releases the window; outside that time the reference is null.

class TfmDocumentdata;

extern TfmDocumentdata* fmDocumentdata;
