/*
 * Formats cell text that reads as a number through the pattern given at construction, leaving all
 * other cells to the default delegate.
 */
#include "dialogs/NumberFormatDelegate.h"

#include "core/Convert.h"

namespace dialogs {

NumberFormatDelegate::NumberFormatDelegate(std::string pattern, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_pattern(std::move(pattern))
{
}

QString NumberFormatDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    const std::string text = value.toString().toStdString();
    // Text that is not numeric, such as an empty cell or a name, is shown as the base delegate
    // would show it.
    if (!core::isNumeric(text))
        return QStyledItemDelegate::displayText(value, locale);
    return QString::fromStdString(core::formatNumber(core::toNumber(text), m_pattern));
}

} // namespace dialogs
