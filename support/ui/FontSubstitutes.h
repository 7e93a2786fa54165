#pragma once

namespace support {

// Makes the Windows-style faces the windows ask for resolve to free faces
// whose Turkish letters are drawn right, in regular and bold, whatever the
// machine's font configuration says:
// - Tahoma as DejaVu Sans Condensed: the same open, narrow design, within
//   3 % of Tahoma's widths in regular and bold (no free face matches
//   Tahoma's metrics with a sound "İ");
// - MS Sans Serif, a bitmap face, as Liberation Sans: a grotesque of the same
//   widths at 8 points, with a real bold;
// - Times New Roman as Liberation Serif, metric-compatible.
// Each is followed by the wider DejaVu face of its kind for a machine that
// lacks the first. Call once the application object exists.
void installFontSubstitutes();

} // namespace support
