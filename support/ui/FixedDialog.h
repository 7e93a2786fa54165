#pragma once

#include <Qt>

namespace support {

// The frame of a dialog of fixed size: a caption and a close button only,
// no minimise, maximise or help button.
inline constexpr Qt::WindowFlags fixedDialogFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint
                                                    | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowCloseButtonHint;

} // namespace support
