/*
 * Puts a row conflict to the user as a Turkish question and turns the pressed button into an
 * answer. askSave() and askDelete() word the text with changedPart(), and askSave() adds both
 * versions of the changed values through bothValues() and shownValue(). Both then pass their text
 * and button captions through question() to the message dialog. The default button in either case
 * is the one that writes and deletes nothing.
 */
#include "ConflictQuestions.h"

#include "CardLabels.h"
#include "Dialogs.h"
#include "FieldText.h"
#include "LocaleFormats.h"
#include "RowConflict.h"

#include <QCoreApplication>

namespace customer::ConflictQuestions {

namespace {

// A customer without a name appears as “İsimsiz”, so the sentence never has empty quotation marks.
QString quoted(const QString& customer)
{
    return QStringLiteral("“%1”").arg(customer.isEmpty() ? QStringLiteral("İsimsiz") : customer);
}

// "“Ayşe Yılmaz” kartının 1. Telefon alanı", "… 1. Telefon ve 2. Adres
// alanları"; "“Ayşe Yılmaz” kartı" when no field has a label.
QString changedPart(const QString& customer, const QStringList& fields)
{
    const QStringList labels = CardLabels::labelsOf(fields);
    if (labels.isEmpty())
        return QStringLiteral("%1 kartı").arg(quoted(customer));
    if (labels.size() == 1)
        return QStringLiteral("%1 kartının %2 alanı").arg(quoted(customer), labels.first());
    // The last label is joined with "ve", the ones before it with commas: A, B and C become "A, B
    // ve C". The arguments go into a single arg() call, which replaces the markers in one pass, so
    // a "%2" inside a customer's name stays as typed.
    return QStringLiteral("%1 kartının %2 ve %3 alanları")
        .arg(quoted(customer), labels.mid(0, labels.size() - 1).join(QStringLiteral(", ")), labels.last());
}

// A value as the question shows it, on one line: as the card shows it when
// the field is not being typed into, a memo by its first line, and "…" where
// more was left out.
QString shownValue(data::FieldKind kind, const QVariant& value)
{
    constexpr int longestShown = 100;
    // Tested before the kind, so that an empty picture reads "(boş)" and not "(resim)", and an
    // empty amount is not shown as zero.
    if (data::FieldText::sameValue(value, QVariant()))
        return QStringLiteral("(boş)");
    if (kind == data::FieldKind::Blob)
        return QStringLiteral("(resim)");
    const QString text = kind == data::FieldKind::Currency ? data::LocaleFormats::currency(value.toDouble())
                                                           : data::FieldText::toText(value, kind);
    // Lines may end in CR LF; cutting at the LF leaves the CR, which is removed next.
    // "Moda\r\nKadıköy" becomes "Moda", and as 4 characters are fewer than 13, the result is
    // "Moda…".
    QString shown = text.section(u'\n', 0, 0);
    if (shown.endsWith(u'\r'))
        shown.chop(1);
    if (shown.size() > longestShown)
        shown.truncate(longestShown);
    // Comparing with the full text covers both ways of shortening, the dropped lines and the cut
    // at 100 characters.
    return shown.size() < text.size() ? shown + QStringLiteral("…") : shown;
}

// "1. Telefon\nSizinki: 0216 BBB\nKayıtlı olan: 0216 AAA" for each field
// changed on both sides that the card shows.
QString bothValues(const QList<data::RowConflict::ChangedField>& changed)
{
    QStringList parts;
    for (const data::RowConflict::ChangedField& field : changed) {
        // The result is empty when the field has no label; value(0) then gives an empty string and
        // the field is left out.
        const QString label = CardLabels::labelsOf({field.name}).value(0);
        if (!label.isEmpty())
            parts << label + QStringLiteral("\nSizinki: ") + shownValue(field.kind, field.mine)
                         + QStringLiteral("\nKayıtlı olan: ") + shownValue(field.kind, field.stored);
    }
    return parts.join(QStringLiteral("\n\n"));
}

// The map supplies both the set of buttons and their captions, so the two cannot disagree.
// defaultButton should be one of its keys.
support::MessageRequest question(const QString& text, const QMap<QMessageBox::StandardButton, QString>& buttons,
                                 QMessageBox::StandardButton defaultButton)
{
    support::MessageRequest request;
    request.icon = QMessageBox::Question;
    request.caption = QCoreApplication::applicationName();
    request.text = text;
    // Starts from no buttons, so that the box gets just those in the map.
    request.buttons = {};
    for (auto button = buttons.cbegin(); button != buttons.cend(); ++button)
        request.buttons |= button.key();
    request.defaultButton = defaultButton;
    request.buttonTexts = buttons;
    return request;
}

} // namespace

SaveAnswer askSave(const data::RowConflict& conflict, const QString& customer, QWidget* parent)
{
    // Decides the wording alone. The buttons keep their meaning in both cases: Yes is Mine and No
    // is Stored, which the caller has to read as a new customer or a dropped card when the row was
    // deleted.
    const bool deleted = conflict.kind() == data::RowConflict::Kind::DeletedElsewhere;
    const QString text =
        deleted ? QStringLiteral("Siz düzenlerken %1 başka bir yerde silindi. Sizin değişiklikleriniz henüz "
                                 "kaydedilmedi.\n\nKartı yeni bir müşteri olarak kaydedebilir ya da bırakabilirsiniz.")
                      .arg(QStringLiteral("%1 kartı").arg(quoted(customer)))
                : QStringLiteral("Siz düzenlerken %1 başka bir yerde de değiştirildi. Sizin değişiklikleriniz henüz "
                                 "kaydedilmedi.\n\n%2\n\nKendi yazdıklarınızı kayıtlı olanın yerine kaydedebilir ya "
                                 "da onları bırakıp kayıtlı olanı görebilirsiniz.")
                      .arg(changedPart(customer, conflict.fields()), bothValues(conflict.changed()));
    const QMap<QMessageBox::StandardButton, QString> buttons {
        {QMessageBox::Yes, deleted ? QStringLiteral("Yeni Müşteri Olarak Kaydet") : QStringLiteral("Benimkini Kaydet")},
        {QMessageBox::No, deleted ? QStringLiteral("Kartı Bırak") : QStringLiteral("Kayıtlı Olanı Göster")},
        {QMessageBox::Cancel, QStringLiteral("Düzenlemeye Dön")},
    };
    // Enter keeps both sides: nothing is written or dropped by a reflex.
    switch (support::Dialogs::ask(question(text, buttons, QMessageBox::Cancel), parent)) {
    case QMessageBox::Yes: return SaveAnswer::Mine;
    case QMessageBox::No: return SaveAnswer::Stored;
    // Covers Cancel and whatever else the dialog may return, so an unclear answer leads back to
    // editing.
    default: return SaveAnswer::Back;
    }
}

bool askDelete(const data::RowConflict& conflict, const QString& customer, QWidget* parent)
{
    const QString text =
        QStringLiteral("Kart açıldıktan sonra %1 başka bir yerde değiştirildi.\n\nYine de silinsin mi?")
            .arg(changedPart(customer, conflict.fields()));
    const QMap<QMessageBox::StandardButton, QString> buttons {
        {QMessageBox::Yes, QStringLiteral("Yine de Sil")},
        {QMessageBox::No, QStringLiteral("Silme")},
    };
    // Deleting takes an explicit Yes; another result counts as a refusal.
    return support::Dialogs::ask(question(text, buttons, QMessageBox::No), parent) == QMessageBox::Yes;
}

} // namespace customer::ConflictQuestions
