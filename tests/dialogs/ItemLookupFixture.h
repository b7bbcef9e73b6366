#pragma once

#include "FakeConnection.h"
#include "FakeLogin.h"
#include "LoggedIn.h"
#include "db/Value.h"

#include <string>
#include <vector>

namespace dialogtest {

/** The statement the item lookup sends for a ward (LocationID 37) drawing on the warehouse (20), up to the search
 *  filter, written out as the server receives it. */
inline const std::string kStockHead
    = " SELECT A.ItemID AS Code     ,A.ItemName AS [Product Name]     ,A.ItemDesc AS Description"
      "     ,B.SupplierName AS Supplier     ,D.OnHand AS [Requesting On Hand]     ,E.OnHand AS [Source On Hand]"
      "     ,D.Markup_In AS [In-Patient Markup]     ,D.Markup_Out AS [Out-Patient Markup]     ,CASE "
      "         WHEN D.ItemStatus = 1             THEN 'Inactive'         ELSE 'Active'         END AS STATUS"
      "     ,A.Packing     ,A.ListCost AS [List Cost]     ,CASE          WHEN E.OnHand > 0"
      "             THEN 'With Stock'         ELSE 'Without Stock'         END AS [Stock Level]"
      "     ,C.ItemClassificationName AS [Item Classification]"
      " FROM INVENTORY..tbInvMaster A"
      " INNER JOIN INVENTORY..tbInvent D ON A.ItemID = D.ItemID AND D.LocationID = '37'"
      " LEFT OUTER JOIN INVENTORY..tbInvSupplier B ON A.SupplierID = B.SupplierID"
      " LEFT OUTER JOIN INVENTORY..tbInvClassification C ON A.ItemClassificationID = C.ItemClassificationID"
      " INNER JOIN (     SELECT ItemID         ,ISNULL(OnHand, 0) AS OnHand     FROM INVENTORY..tbInvent"
      "     WHERE LocationID = '20'         AND ItemStatus = 0     ) AS E ON D.ItemID = E.ItemID"
      " WHERE (        A.ItemStatus = 0         OR A.ItemStatus IS NULL         )"
      "        AND ( D.ItemStatus = 0         OR D.ItemStatus IS NULL         )"
      "     AND ISNULL(C.IsFixedAsset, 0) <> 1";

/** The same without a requesting location: the item master only. */
inline const std::string kMasterHead
    = " SELECT A.ItemID AS Code     ,A.ItemName AS [Product Name]     ,A.ItemDesc AS Description"
      "     ,B.SupplierName AS Supplier     ,A.Packing     ,A.ListCost AS [List Cost]"
      "     ,C.ItemClassificationName AS [Item Classification]"
      " FROM INVENTORY..tbInvMaster A"
      " LEFT OUTER JOIN INVENTORY..tbInvSupplier B ON A.SupplierID = B.SupplierID"
      " LEFT OUTER JOIN INVENTORY..tbInvClassification C ON A.ItemClassificationID = C.ItemClassificationID"
      " WHERE (        A.ItemStatus = 0         OR A.ItemStatus IS NULL         ) "
      "     AND ISNULL(C.IsFixedAsset, 0) <> 1";

inline const std::string kOrder = " ORDER BY A.ItemName     ,A.ItemDesc";

/** The end of a search for a text that is not a number: part of a name, or a whole code listed first. */
inline std::string nameSearch(const std::string& text)
{
    return "     AND (A.ItemName LIKE '%" + text + "%' OR A.ItemID = '" + text + "') ORDER BY CASE WHEN A.ItemID = '"
        + text + "' THEN 0 ELSE 1 END, A.ItemName     ,A.ItemDesc";
}

/** Result rows of the stock list: code, name and list cost given, the other columns filled in. */
inline db::Recordset stockRows(const std::vector<std::vector<std::string>>& items)
{
    std::vector<db::Recordset::Row> rows;
    for (const auto& item : items) {
        rows.push_back({db::Value(item[0]), db::Value(item[1]), db::Value("TAB"), db::Value("ACME"), db::Value(5.0),
            db::Value(9.0), db::Value(10), db::Value(20), db::Value("Active"), db::Value(1), db::Value(item[2]),
            db::Value("With Stock"), db::Value("MEDICINES")});
    }
    return testing_support::rows(
        {"Code", "Product Name", "Description", "Supplier", "Requesting On Hand", "Source On Hand", "In-Patient Markup",
            "Out-Patient Markup", "STATUS", "Packing", "List Cost", "Stock Level", "Item Classification"},
        rows);
}

} // namespace dialogtest
