#pragma once

#include <QStyledItemDelegate>
#include <string>

namespace dialogs {

/** Shows the numeric texts of a grid column through a number format ("0.00##"); other texts stay as they are.
 *  Only the cells painted are formatted, so a column of a bound recordset of any length costs nothing to format. */
class NumberFormatDelegate : public QStyledItemDelegate {
public:
    NumberFormatDelegate(std::string pattern, QObject* parent);

    /** The text shown for a cell's value. */
    QString displayText(const QVariant& value, const QLocale& locale) const override;

private:
    std::string m_pattern;
};

} // namespace dialogs
