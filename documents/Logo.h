#pragma once

namespace report {
class Band;
class Picture;
}  // namespace report

namespace documents {

// The company's logotype ("Logga"), stretched into the box at (left, top) of the band in mm,
// when the data folder holds one; nullptr, and nothing placed, when it does not. Lists and
// reports print it so; the documents print the short name in its place instead
// (showLogoOrShortName).
report::Picture* addLogo(report::Band& band, double left, double top, double width, double height);

}  // namespace documents
