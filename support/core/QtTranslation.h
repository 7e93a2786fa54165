#pragma once

class QCoreApplication;

namespace support {

// Installs Qt's own Turkish translation into the application, so standard
// buttons and dialogs (Evet, Hayır, Tamam, İptal, Aç) speak the language of
// the rest of the windows. Our own texts are literals and stay as written.
// Returns whether the translation was found.
bool installQtTranslation(QCoreApplication& application);

} // namespace support
