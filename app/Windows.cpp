#include "app/Windows.h"

TfmDocumentdata* fmDocumentdata = nullptr;
