/*
 * Holds a site's on/off settings for the inventory suite. load fills a 230-entry array from the
 * tbInvSwitch rows whose IDKey slotOfKey accepts, then reads two hospital flags and three schema
 * probes into their own members. Each getter answers from a key in the array, from a loaded
 * member, from site(), or from an OR of these; site() compares the shared ClientName with a fixed
 * code at every call. Because of that, changing ClientName after load changes those answers
 * without a reload. Until load runs every key and member is false, so a getter called earlier
 * gives only its site-code part.
 */
#pragma once

#include "db/Connection.h"

#include <array>
#include <string>

/** The site's switches: the numbered on/off settings of tbInvSwitch, a few facts of the patient-data hospital
 *  record and of the database's shape, and the properties that particular site codes (ClientName) fix on. Every
 *  member is off until load sets it. Shared with the other programs of the suite, so it exposes many switches
 *  this program never reads. */
class clsInvSwitches {
public:
    /** Reads the switches, the hospital facts and the schema probes through the connection; its default database
     *  must be INVENTORY. A failure raises application error base + 100 from "prjInventory.clsInvSwitches.load";
     *  members set before it keep their new values. */
    void load(db::Connection& connection);

    /** The property an IDKey feeds (its slot), or 0 when the key feeds none, such as "96", "230" or "abc". */
    static int slotOfKey(const std::string& idKey);

    // Set by loadHospitalFacts from the Seafarer column; a Null value, or an empty hospital table,
    // leaves it false.
    bool IsSeamensHospital() const { return m_isSeamensHospital; }
    // True for the listed site code even when the hospital record says otherwise; otherwise it
    // follows the IsGovernment text, which counts as true only when it is "Y" or "1".
    bool IsGovernment() const { return site("Q7XB") || m_isGovernment; }
    // Only the site code can turn this on, because its member is never loaded.
    bool EnableItemRemarksInTransferEntry() const { return site("FJOT") || m_enableItemRemarksInTransferEntry; }
    // Both RCF properties below simply forward to IsSeamensHospital, so they switch together with
    // the Seafarer flag.
    bool Enable_chkIncludePostedRR_frmRRHeader_RCF4184() const { return IsSeamensHospital(); }
    bool EnablePRReportAllLocation_RCF4133() const { return IsSeamensHospital(); }
    // This and several properties below depend on the site code alone; no tbInvSwitch row can turn
    // them on.
    bool EnableReplenishmentAutoFill_RCF4035() const { return site("YBN"); }
    // Constant false: no key, site or loaded value affects it.
    bool IsRRDelete() const { return false; }
    bool EnableCabinetEntry() const { return site("RUFE"); }
    // Comes from the schema probe for an Unrestricted column in tbInvMaster.
    bool EnableUnrestricted() const { return m_enableUnrestricted; }
    // The setter overrides the probe only until the next load, which probes the schema again.
    void EnableUnrestricted(bool value) { m_enableUnrestricted = value; }
    // Probed from an ExcludeInAutoMarkup column of tbInvMaster; like Unrestricted, the setter's
    // value lasts until the next load.
    bool EnableExcludeInAutoMarkup() const { return m_enableExcludeInAutoMarkup; }
    void EnableExcludeInAutoMarkup(bool value) { m_enableExcludeInAutoMarkup = value; }
    // True only when both the AntimicrobialClassID column and the tbInvAntimicrobialClass table
    // exist; there is no setter.
    bool EnableAntimicrobialClass() const { return m_enableAntimicrobialClass; }
    bool EnableBackOrderFilter_RCF4054() const { return site("JASPO"); }

    // The properties fed by tbInvSwitch, by IDKey (there is no key 96).
    bool Switch1() const { return key(1); }
    // Each SwitchN getter reads m_keys[N], which is true only when a tbInvSwitch row with IDKey
    // "N" held a true KeyValue at the last load.
    bool Switch2() const { return key(2); }
    bool Switch3() const { return key(3); }
    bool Switch4() const { return key(4); }
    bool Switch5() const { return key(5); }
    bool Switch6() const { return key(6); }
    bool Switch7() const { return key(7); }
    bool Switch8() const { return key(8); }
    bool Switch9() const { return key(9); }
    bool Switch10() const { return key(10); }
    bool Switch11() const { return key(11); }
    bool Switch12() const { return key(12); }
    bool Switch13() const { return key(13); }
    bool Switch14() const { return key(14); }
    bool Switch15() const { return key(15); }
    bool Switch16() const { return key(16); }
    bool Switch17() const { return key(17); }
    bool Switch18() const { return key(18); }
    bool Switch19() const { return key(19); }
    bool Switch20() const { return key(20); }
    bool Switch21() const { return key(21); }
    bool Switch22() const { return key(22); }
    bool Switch23() const { return key(23); }
    bool Switch24() const { return key(24); }
    bool Switch25() const { return key(25); }
    bool Switch26() const { return key(26); }
    bool Switch27() const { return key(27); }
    bool Switch28() const { return key(28); }
    bool Switch29() const { return key(29); }
    bool Switch30() const { return key(30); }
    bool Switch31() const { return key(31); }
    bool Switch32() const { return key(32); }
    bool Switch33() const { return key(33); }
    bool Switch34() const { return key(34); }
    bool Switch35() const { return key(35); }
    bool Switch36() const { return key(36); }
    bool Switch37() const { return key(37); }
    bool Switch38() const { return key(38); }
    bool Switch39() const { return key(39); }
    bool Switch40() const { return key(40); }
    bool Switch41() const { return key(41); }
    bool Switch42() const { return key(42); }
    bool Switch43() const { return key(43); }
    bool Switch44() const { return key(44); }
    bool Switch45() const { return key(45); }
    bool Switch46() const { return key(46); }
    bool Switch47() const { return key(47); }
    bool Switch48() const { return key(48); }
    bool Switch49() const { return key(49); }
    bool Switch50() const { return key(50); }
    bool Switch51() const { return key(51); }
    bool Switch52() const { return key(52); }
    bool Switch53() const { return key(53); }
    bool Switch54() const { return key(54); }
    bool Switch55() const { return key(55); }
    // Site code or key: for example, key 56 off still reads true at that site.
    bool Switch56() const { return site("PIX") || key(56); }
    bool Switch57() const { return key(57); }
    bool Switch58() const { return key(58); }
    bool Switch59() const { return key(59); }
    bool Switch60() const { return key(60); }
    bool Switch61() const { return key(61); }
    bool Switch62() const { return key(62); }
    bool Switch63() const { return key(63); }
    // Key 64 carries a named property instead of Switch64; no Switch64 getter exists.
    bool CanCancelPO() const { return site("LOKE") || key(64); }
    bool Switch65() const { return key(65); }
    bool Switch66() const { return key(66); }
    bool Switch67() const { return key(67); }
    bool Switch68() const { return key(68); }
    bool Switch69() const { return key(69); }
    bool Switch70() const { return key(70); }
    bool Switch71() const { return key(71); }
    bool Switch72() const { return key(72); }
    bool Switch73() const { return key(73); }
    bool Switch74() const { return key(74); }
    bool Switch75() const { return key(75); }
    bool Switch76() const { return key(76); }
    bool Switch77() const { return key(77); }
    bool Switch78() const { return key(78); }
    bool Switch79() const { return key(79); }
    bool Switch80() const { return key(80); }
    bool Switch81() const { return key(81); }
    bool Switch82() const { return key(82); }
    bool Switch83() const { return key(83); }
    bool Switch84() const { return key(84); }
    bool Switch85() const { return key(85); }
    bool Switch86() const { return key(86); }
    bool Switch87() const { return key(87); }
    bool Switch88() const { return key(88); }
    // Named property for key 89; the site code given here also forces
    // EnableItemRemarksInTransferEntry on.
    bool Socialize() const { return site("FJOT") || key(89); }
    bool Switch90() const { return site("VOQ") || key(90); }
    bool Switch91() const { return key(91); }
    bool Switch92() const { return key(92); }
    bool Switch93() const { return key(93); }
    bool Switch94() const { return key(94); }
    bool Switch95() const { return key(95); }
    // Key 96 is skipped because slotOfKey maps "96" to 0, so m_keys[96] is never written and no
    // getter reads it.
    bool Switch97() const { return key(97); }
    bool Switch98() const { return key(98); }
    // Named property for key 99, read from the array only.
    bool CheckRemainingQty() const { return key(99); }
    bool Switch100() const { return key(100); }
    bool Switch101() const { return key(101); }
    bool Switch102() const { return key(102); }
    bool Switch103() const { return key(103); }
    bool Switch104() const { return key(104); }
    bool Switch105() const { return key(105); }
    bool Switch106() const { return key(106); }
    bool Switch107() const { return key(107); }
    bool Switch108() const { return key(108); }
    bool Switch109() const { return key(109); }
    bool Switch110() const { return key(110); }
    bool Switch111() const { return key(111); }
    bool Switch112() const { return key(112); }
    bool Switch113() const { return key(113); }
    bool Switch114() const { return key(114); }
    bool Switch115() const { return key(115); }
    bool Switch116() const { return key(116); }
    bool Switch117() const { return key(117); }
    bool Switch118() const { return key(118); }
    bool Switch119() const { return key(119); }
    bool Switch120() const { return key(120); }
    bool Switch121() const { return key(121); }
    bool Switch122() const { return key(122); }
    bool Switch123() const { return key(123); }
    bool Switch124() const { return key(124); }
    bool Switch125() const { return key(125); }
    bool Switch126() const { return key(126); }
    bool Switch127() const { return key(127); }
    bool Switch128() const { return key(128); }
    bool Switch129() const { return key(129); }
    bool Switch130() const { return key(130); }
    bool Switch131() const { return key(131); }
    bool Switch132() const { return key(132); }
    bool Switch133() const { return key(133); }
    bool Switch134() const { return key(134); }
    bool Switch135() const { return key(135); }
    bool Switch136() const { return key(136); }
    bool Switch137() const { return key(137); }
    bool Switch138() const { return key(138); }
    bool Switch139() const { return key(139); }
    bool Switch140() const { return key(140); }
    bool Switch141() const { return key(141); }
    bool Switch142() const { return key(142); }
    bool Switch143() const { return key(143); }
    bool Switch144() const { return key(144); }
    bool Switch145() const { return key(145); }
    bool Switch146() const { return key(146); }
    bool Switch147() const { return key(147); }
    bool Switch148() const { return key(148); }
    bool Switch149() const { return key(149); }
    bool Switch150() const { return key(150); }
    bool Switch151() const { return key(151); }
    bool Switch152() const { return key(152); }
    bool Switch153() const { return key(153); }
    bool Switch154() const { return key(154); }
    bool Switch155() const { return key(155); }
    bool Switch156() const { return key(156); }
    bool Switch157() const { return key(157); }
    bool Switch158() const { return key(158); }
    bool Switch159() const { return key(159); }
    bool Switch160() const { return key(160); }
    bool Switch161() const { return key(161); }
    bool Switch162() const { return key(162); }
    bool Switch163() const { return key(163); }
    bool Switch164() const { return key(164); }
    bool Switch165() const { return key(165); }
    bool Switch166() const { return key(166); }
    bool Switch167() const { return key(167); }
    bool Switch168() const { return key(168); }
    bool Switch169() const { return key(169); }
    bool Switch170() const { return key(170); }
    bool Switch171() const { return key(171); }
    bool Switch172() const { return key(172); }
    bool Switch173() const { return key(173); }
    bool Switch174() const { return key(174); }
    bool Switch175() const { return key(175); }
    bool Switch176() const { return key(176); }
    bool Switch177() const { return key(177); }
    bool Switch178() const { return key(178); }
    bool Switch179() const { return key(179); }
    bool Switch180() const { return key(180); }
    bool Switch181() const { return key(181); }
    bool Switch182() const { return key(182); }
    bool Switch183() const { return key(183); }
    bool Switch184() const { return key(184); }
    bool Switch185() const { return key(185); }
    bool Switch186() const { return key(186); }
    bool Switch187() const { return key(187); }
    bool Switch188() const { return key(188); }
    bool Switch189() const { return key(189); }
    bool Switch190() const { return key(190); }
    bool Switch191() const { return key(191); }
    bool Switch192() const { return key(192); }
    bool Switch193() const { return key(193); }
    bool Switch194() const { return key(194); }
    bool Switch195() const { return key(195); }
    bool Switch196() const { return key(196); }
    bool Switch197() const { return key(197); }
    bool Switch198() const { return key(198); }
    bool Switch199() const { return key(199); }
    bool Switch200() const { return key(200); }
    // From key 201 onward every key has a named property instead of a SwitchN getter.
    bool mnuConsumptionAllLocationVisible() const { return key(201); }
    bool mnuConsumptionByLocationVisible() const { return key(202); }
    bool frmAdjustCountDisabled() const { return key(203); }
    bool frmPurchaseRecordingTransDateDisabled() const { return key(204); }
    bool frmPurchaseRecordingPODateDisabled() const { return key(205); }
    bool frmPurchaseRecordingInvoiceDateDisabled() const { return key(206); }
    // Two site codes or key 207: for example, a row "207" with a true value turns it on at any
    // site.
    bool PriceTable() const { return site("DRUX") || site("FJOT") || key(207); }
    bool PriceTablePharmacy() const { return key(208); }
    bool PriceTableCSR() const { return key(209); }
    // Same two site codes as PriceTable, but on its own key, 210.
    bool EditRoomRates() const { return site("DRUX") || site("FJOT") || key(210); }
    bool disablePurchaseRecordingAutoComputeNetAmount() const { return key(211); }
    bool disablePurchaseRecordingAutoComputeGrossAmount() const { return key(212); }
    // Either of two site codes, or key 213.
    bool enableSocializePricingHMORates() const { return site("VERAX") || site("BOSQ") || key(213); }
    bool enablePNF() const { return key(214); }
    bool enableRRUpdateAvgCostAllLocation() const { return key(215); }
    bool enableRRAddVatToListCost() const { return key(216); }
    bool disableSubtractDiscountToNetCost() const { return key(217); }
    bool enableListPOItemUsingTransnum() const { return key(218); }
    // Either of two site codes, or key 219; the second code also forces
    // EnableInventoryMonitoringAllLocations.
    bool EnableClosePO() const { return site("WEBO") || site("ZEPRA") || key(219); }
    bool EnableReportInventoryListPerLocation() const { return key(220); }
    bool EnableReportItemMonitoringPerItem() const { return key(221); }
    bool EnableInventoryMonitoringAllLocations() const { return site("ZEPRA") || key(222); }
    // The only key with a setter as well as a getter.
    bool PriceTablePharmacyRange() const { return key(223); }
    // Writes straight into the array, so the next load that finds a row "223" replaces the value;
    // without such a row, the set value remains.
    void PriceTablePharmacyRange(bool value) { m_keys[223] = value; }
    bool EnableSearchSupplierInPO() const { return key(224); }
    bool EnableLocationInFastMovingReport() const { return site("VOQ") || key(225); }
    bool EnableLocationInSlowMovingDrugs() const { return site("VOQ") || key(226); }
    bool EnableTimeInSummaryOfIssuances() const { return site("YBN") || key(227); }
    bool EnableTimeInSummaryOfSales() const { return site("YBN") || key(228); }
    // Key 229 is the highest slot; slotOfKey refuses "230" and any higher number.
    bool EnableTimeInInventoryMonitoring() const { return site("YBN") || key(229); }

private:
    // The array is sized kLastKey + 1, so slots 1..229 index it directly and slot 0 stays unused.
    static constexpr int kLastKey = 229;

    // No bounds check is made here: each caller passes a constant between 1 and 229.
    bool key(int idKey) const { return m_keys[idKey]; }
    /** Whether ClientName is this site code, exactly and case-sensitively. */
    static bool site(const char* code);

    // The three steps load runs in this order; a throw in one stops the rest, and the values set
    // before it remain.
    void loadKeys(db::Connection& connection);
    void loadHospitalFacts(db::Connection& connection);
    void loadSchemaProbes(db::Connection& connection);

    // Value-initialized to all false; slot 0 and slot 96 are never written.
    std::array<bool, kLastKey + 1> m_keys{};
    // Holds only the loaded IsGovernment flag; IsGovernment adds the site code on top of it.
    bool m_isGovernment = false;
    // Stays false when tbHospitalInfo has no rows, because loadHospitalFacts returns before
    // reading anything.
    bool m_isSeamensHospital = false;
    bool m_enableItemRemarksInTransferEntry = false; // never loaded: on only by site code
    // Written by the schema probe and by the public setter, whichever happened last.
    bool m_enableUnrestricted = false;
    bool m_enableExcludeInAutoMarkup = false;
    // The AND of two probes; a site that has only the column or only the table reads false.
    bool m_enableAntimicrobialClass = false;
};
