/*
 * Decides whether a line may go on a request. checkLine runs its checks over a LineEntry in a
 * fixed order and returns at the first refusal, so the order decides which message the user sees.
 * Warnings gathered before that refusal stay in the verdict. A shortage can end in a question
 * instead, which the caller must put to the user. fieldNumber and the item-code comparison are
 * helpers the checks share.
 */
#include "request/document/LineChecks.h"

#include "core/Convert.h"

namespace request::document {

namespace {

std::string trimmed(const std::string& text)
{
    // Only spaces are trimmed; tabs and other blanks stay.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

LineVerdict refuse(LineVerdict verdict, std::vector<Notice> messages, EntryField focus)
{
    // The verdict is taken by value with whatever warnings it already holds, so a refusal after
    // the KARVEN warning still carries that warning.
    verdict.outcome = LineOutcome::Refused;
    verdict.messages = std::move(messages);
    verdict.focus = focus;
    return verdict;
}

Notice info(const char* text) { return {text, Icon::Information, kApplicationTitle}; }

} // namespace

double fieldNumber(const std::string& text)
{
    // Text that is not numeric yields the leading number core::leadingNumber reads from it, rather
    // than failing.
    return core::isNumeric(text) ? core::toNumber(text) : core::leadingNumber(text);
}

bool sameItemCode(const std::string& a, const std::string& b)
{
    // Two numeric codes match by value, so "007" and "7" are the same item; other codes match
    // after their spaces are trimmed.
    if (core::isNumeric(a) && core::isNumeric(b))
        return core::toNumber(a) == core::toNumber(b);
    return trimmed(a) == trimmed(b);
}

std::optional<std::size_t> findItemCode(const std::vector<std::string>& codes, const std::string& code)
{
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (sameItemCode(codes[i], code))
            return i;
    }
    return std::nullopt;
}

LineVerdict checkLine(const LineEntry& entry)
{
    LineVerdict verdict;
    const double q = fieldNumber(entry.quantity);
    const double h = fieldNumber(entry.onHand);
    const bool q7xb = entry.site == "Q7XB";

    // A code already among the entered codes is refused only in add mode.
    if (entry.addMode && findItemCode(entry.enteredCodes, entry.itemCode))
        return refuse(verdict, {info("Item is already entered.  Please select another item.")}, EntryField::ProdCode);
    if (q7xb && entry.pendingRequest)
        return refuse(verdict, {info("There is already a pending request for this item!")}, EntryField::None);
    if (trimmed(entry.itemCode).empty())
        return refuse(verdict, {info("Invalid product code...")}, EntryField::ProdCode);
    if (!core::isNumeric(entry.quantity))
        return refuse(verdict, {info("Invalid quantity...")}, EntryField::Withdraw);
    if (entry.stockLimit && h < q)
        return refuse(verdict, {info("Quantity must be less than or equal to Current Stock...")}, EntryField::Withdraw);
    if (q == 0)
        return refuse(verdict, {info("Please enter a value for Quantity.")}, EntryField::Withdraw);
    if (!core::isNumeric(entry.unitCost) || core::toNumber(entry.unitCost) < 0)
        return refuse(verdict, {info("Invalid unit cost...")}, EntryField::UnitCost);
    if (q < 0)
        return refuse(
            verdict, {{"Quantity must not be lesser than zero.", Icon::Information, "HEY!"}}, EntryField::Withdraw);
    if (entry.allowWDZeroOnHand && h <= 0)
        return refuse(verdict,
            {{"Zero Item Onhand", Icon::Critical, "HEY!"}, {"Enter another item", Icon::Information, "OK"}},
            EntryField::ProdCode);
    if (entry.site == "KARVEN" && h < q)
        verdict.warnings.push_back(
            {"The requested quantity is greater than the current stock", Icon::Critical, "HEY!"});
    if (q7xb && entry.ppmp != "CONS" && fieldNumber(entry.ppmp) < q)
        return refuse(verdict, {info("Your PPMP allocation is not enough for your request!")}, EntryField::Withdraw);

    // Negative quantities were refused above, so only a positive shortage gets here. Q7XB offers
    // the request order, while HUW refuses, as do other sites where allowWDZeroOnHand is set. Any
    // other site gets a question without returning, so the checks below still run.
    if (q > 0 && h < q) {
        if (q7xb) {
            verdict.question
                = Notice{"Quantity is greater than current stock.  Do you want to add item to Request Order?",
                    Icon::Question, kApplicationTitle};
            verdict.outcome = LineOutcome::ToRequestOrder;
            return verdict;
        }
        if (entry.site == "HUW")
            return refuse(verdict, {{"Quantity is greater than current stock!", Icon::Critical, kApplicationTitle}},
                EntryField::Withdraw);
        if (entry.allowWDZeroOnHand)
            return refuse(verdict, {{"Quantity is greater than current stock.", Icon::Exclamation, kApplicationTitle}},
                EntryField::Withdraw);
        verdict.question = Notice{
            "Quantity is greater than current stock.  Do you want to continue?", Icon::Question, kApplicationTitle};
    }
    // A Q7XB shortage has already returned, so this check only sees lines within stock.
    if (q7xb && entry.onRequestOrderList)
        return refuse(verdict, {info("Item already on Request Order List!")}, EntryField::None);
    if (entry.site == "VOQ") {
        const double b = fieldNumber(entry.blockedQty);
        // For example, with 10 on hand and 3 blocked, a quantity of 7 is refused (10 − 3 ≤ 7) and
        // 6 passes.
        if (b > 0 && h - b <= q)
            return refuse(verdict, {info("Quantity includes Blocked Stocks! Change Quantity.")}, EntryField::Withdraw);
    }
    return verdict;
}

} // namespace request::document
