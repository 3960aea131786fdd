#pragma once

// How many pages a report will fill, estimated from how many rows it has before any page
// is laid out, so that a very long report can be questioned before the wait.

namespace report {

class Report;

// The pages that `detailRows` detail bands under `groupHeaders` group headers (of the first
// group band's height) fill, every band at its set height; texts that grow make more. The
// page and column headers, the title on the first page and the page footer take their room.
int estimatedPages(const Report& report, int detailRows, int groupHeaders);

}  // namespace report
