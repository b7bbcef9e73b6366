-- INVENTORY: items, stock per location, locations, requests, transfers and their counters.
-- Types are written as SQL Server names so the embedded connection can read them back from the declared type.
-- Every text column compares like SQL Server's default collation: case-insensitive, trailing blanks ignored.

-- Hospital information of the inventory suite: one row.
CREATE TABLE tbHospitalInfo (
    Company             varchar(100) COLLATE TSQL_CI,
    Address1            varchar(150) COLLATE TSQL_CI,
    ClientName          varchar(20) COLLATE TSQL_CI,
    AllowWDZeroOnHand   bit,
    IsWDEntered         bit
);

-- Numbered on/off settings. IDKey is not unique: when a key occurs twice the reader takes the later row.
CREATE TABLE tbInvSwitch (
    IDKey               varchar(10) COLLATE TSQL_CI,
    KeyValue            varchar(10) COLLATE TSQL_CI,
    Description         varchar(200) COLLATE TSQL_CI
);
CREATE INDEX ixInvSwitchKey ON tbInvSwitch (IDKey);

-- Settings of the pharmacy programs; this program reads key 5 (quantity must not exceed stock).
CREATE TABLE tbPharmaSwitch (
    IDKey               varchar(10) COLLATE TSQL_CI,
    KeyValue            varchar(10) COLLATE TSQL_CI,
    Description         varchar(200) COLLATE TSQL_CI
);
CREATE INDEX ixPharmaSwitchKey ON tbPharmaSwitch (IDKey);

CREATE TABLE tbInvDivision (
    DivisionID          varchar(4) COLLATE TSQL_CI NOT NULL PRIMARY KEY,
    DivisionName        varchar(50) COLLATE TSQL_CI
);

-- Wards, clinics, pharmacy, supply rooms, warehouse. isWarehouse and isDispensingArea are stored negated, as the
-- suite stores them: 0 marks a warehouse or a dispensing area (a location that issues stock), a ward holds 1 in
-- both. Status 'I' is inactive.
CREATE TABLE tbInvLocation (
    LocationID          varchar(4) COLLATE TSQL_CI NOT NULL PRIMARY KEY,
    Location            varchar(50) COLLATE TSQL_CI,
    Status              varchar(1) COLLATE TSQL_CI,
    isWarehouse         bit,
    isDispensingArea    bit,
    AllowOrder          bit,
    AllowReceive        bit,
    ClinicCode          varchar(2) COLLATE TSQL_CI,
    InventoryType       varchar(2) COLLATE TSQL_CI,
    OldLocationID       varchar(4) COLLATE TSQL_CI,
    AuditID             varchar(2) COLLATE TSQL_CI,
    PriceSource         bit,
    POCounter           int,
    RRPrefix            varchar(2) COLLATE TSQL_CI,
    RevenueID           varchar(2) COLLATE TSQL_CI,
    CostCenter          varchar(1) COLLATE TSQL_CI,
    POForm              tinyint,
    IncomeCode          varchar(12) COLLATE TSQL_CI,
    POPrefix            varchar(2) COLLATE TSQL_CI,
    PRPrefix            varchar(2) COLLATE TSQL_CI,
    GroupID             varchar(5) COLLATE TSQL_CI,
    SapSectionID        varchar(3) COLLATE TSQL_CI,
    isDunroxPrice       bit,
    WDCounter           int,
    SapLocationID       varchar(15) COLLATE TSQL_CI,
    MarkUp              float,
    ExcludePriceUpdate  bit,
    LocationTypeID      int,
    BusinessTypeID      int,
    WDPrefix            varchar(20) COLLATE TSQL_CI,
    DivisionID          varchar(4) COLLATE TSQL_CI,
    UseListCost         bit,
    isVATABLE           bit,
    InRequestLocation   bit,
    isPharmaPrice       bit,
    CeilingDays         float,
    FloorDays           float,
    LTDay               float,
    isBranch            bit,
    isPharmaceutical    bit,
    RespCode            varchar(10) COLLATE TSQL_CI,
    RespAcronym         varchar(10) COLLATE TSQL_CI,
    SectionHeadID       varchar(10) COLLATE TSQL_CI,
    SectionID           varchar(10) COLLATE TSQL_CI
);
CREATE INDEX ixInvLocationName ON tbInvLocation (Location);

-- Which locations a user may act for.
CREATE TABLE tbInvUserLocation (
    UserID              varchar(10) COLLATE TSQL_CI NOT NULL,
    LocationID          varchar(4) COLLATE TSQL_CI NOT NULL,
    PRIMARY KEY (UserID, LocationID)
);
CREATE INDEX ixInvUserLocationLocation ON tbInvUserLocation (LocationID);

-- Rights of a user in the request program.
CREATE TABLE tbInvUserSettings (
    UserID                      varchar(10) COLLATE TSQL_CI NOT NULL PRIMARY KEY,
    isVerifyInventoryRequest    bit,
    isViewCompanyPrice          bit,
    isConsolidateIR             bit
);

-- Default officers of the site: OfficerType 1 receiving officer, 2 validating officer.
CREATE TABLE tbInvDefaultEmployee (
    OfficerType         int NOT NULL PRIMARY KEY,
    EmployeeID          varchar(10) COLLATE TSQL_CI
);

CREATE TABLE tbInvUnitOfMeasure (
    UnitOfMeasureID     int NOT NULL PRIMARY KEY,
    UnitOfMeasure       varchar(30) COLLATE TSQL_CI,
    Status              varchar(1) COLLATE TSQL_CI
);
CREATE INDEX ixInvUnitOfMeasureName ON tbInvUnitOfMeasure (UnitOfMeasure);

CREATE TABLE tbInvTerms (
    TermsID             int NOT NULL PRIMARY KEY,
    Terms               varchar(50) COLLATE TSQL_CI,
    NoDays              int,
    Status              varchar(1) COLLATE TSQL_CI
);

CREATE TABLE tbInvSupplier (
    SupplierID          varchar(10) COLLATE TSQL_CI NOT NULL PRIMARY KEY,
    SupplierName        varchar(100) COLLATE TSQL_CI,
    Status              varchar(1) COLLATE TSQL_CI,
    SupplierType        varchar(10) COLLATE TSQL_CI,
    Address1            varchar(100) COLLATE TSQL_CI,
    Address2            varchar(100) COLLATE TSQL_CI,
    Address3            varchar(100) COLLATE TSQL_CI,
    TermsID             int,
    TelNum              varchar(30) COLLATE TSQL_CI,
    FreeGoods           bit,
    isVAT               bit,
    ContactPerson       varchar(60) COLLATE TSQL_CI
);
CREATE INDEX ixInvSupplierName ON tbInvSupplier (SupplierName);

CREATE TABLE tbInvClassification (
    ItemClassificationID    varchar(10) COLLATE TSQL_CI NOT NULL PRIMARY KEY,
    ItemClassificationName  varchar(60) COLLATE TSQL_CI,
    Status                  varchar(1) COLLATE TSQL_CI,
    IsFixedAsset            bit
);

CREATE TABLE tbInvCategory (
    CategoryID          varchar(10) COLLATE TSQL_CI NOT NULL PRIMARY KEY,
    Category            varchar(60) COLLATE TSQL_CI,
    Active              bit
);

-- Generic names and their classification tree: a generic belongs to the classification whose Node_Key equals the
-- generic's Node_Key up to its first point.
CREATE TABLE tbforClassification (
    Node_Key            varchar(20) COLLATE TSQL_CI NOT NULL PRIMARY KEY,
    ClassificationName  varchar(100) COLLATE TSQL_CI
);

CREATE TABLE tbforGeneric (
    GenericID           varchar(10) COLLATE TSQL_CI NOT NULL PRIMARY KEY,
    GenericName         varchar(100) COLLATE TSQL_CI,
    Node_Key            varchar(20) COLLATE TSQL_CI
);

-- Item master: one row per item, independent of location. ItemStatus 1 is inactive.
CREATE TABLE tbInvMaster (
    ItemID                  varchar(15) COLLATE TSQL_CI NOT NULL PRIMARY KEY,
    ItemName                varchar(100) COLLATE TSQL_CI,
    ItemDesc                varchar(150) COLLATE TSQL_CI,
    SupplierID              varchar(10) COLLATE TSQL_CI,
    ManufacturerID          varchar(10) COLLATE TSQL_CI,
    ItemClassificationID    varchar(10) COLLATE TSQL_CI,
    ItemClass               varchar(10) COLLATE TSQL_CI,
    ItemCategory            varchar(10) COLLATE TSQL_CI,
    GenericID               varchar(10) COLLATE TSQL_CI,
    UnitOfMeasureID         int,
    Packing                 int,
    BarCode                 varchar(30) COLLATE TSQL_CI,
    ListCost                money,
    AverageCost             money,
    PPMPCost                money,
    MarkupIn                int,
    MarkupOut               int,
    DownTime                float,
    Freight                 float,
    SalesTax                float,
    VAT                     int,
    ItemStatus              int,
    ForRetail               bit,
    OralInject              varchar(1) COLLATE TSQL_CI,
    MedicareType            varchar(1) COLLATE TSQL_CI,
    MedicareCategory        varchar(1) COLLATE TSQL_CI,
    IncludeInStatement      bit,
    IsSeniorDiscounted      bit,
    WithLotNumber           bit,
    GLCode                  varchar(20) COLLATE TSQL_CI
);
CREATE INDEX ixInvMasterBarCode ON tbInvMaster (BarCode);
CREATE INDEX ixInvMasterName ON tbInvMaster (ItemName, ItemDesc);
CREATE INDEX ixInvMasterCategory ON tbInvMaster (ItemCategory);

-- Components of a kit item; an item is a kit when it has rows here.
CREATE TABLE tbInvKit (
    KitItemID           varchar(15) COLLATE TSQL_CI NOT NULL,
    ItemID              varchar(15) COLLATE TSQL_CI NOT NULL,
    Qty                 float,
    PRIMARY KEY (KitItemID, ItemID)
);

-- Stock of an item at a location, with its prices, planning figures and blocked quantities. PPMP is what is left of
-- the location's procurement-plan allocation; acknowledged transfers lower it.
CREATE TABLE tbInvent (
    ItemID              varchar(15) COLLATE TSQL_CI NOT NULL,
    LocationID          varchar(4) COLLATE TSQL_CI NOT NULL,
    OnHand              float,
    OnOrder             float,
    DamagedQty          float,
    ReservedQty         float,
    PPMP                float,
    ItemStatus          int,
    Markup_In           int,
    Markup_Out          int,
    AverageCost         money,
    NetAmount           money,
    SellingPriceIn      money,
    SellingPriceOut     money,
    MinStockLevel       float,
    MaxStockLevel       float,
    AveConsumption      float,
    MinimumOrAverage    bit,
    POMonthsToDeliver   float,
    StartDate           datetime,
    EndDate             datetime,
    LastInventoryCount  datetime,
    ExpiryDate          datetime,
    LastDeliveryDate    datetime,
    LastDeliveryQty     float,
    IsFloor             bit,
    IsCeiling           bit,
    Floor               float,
    Ceiling             float,
    IsADSStock          bit,
    ADSStock            float,
    PRIMARY KEY (ItemID, LocationID)
);
CREATE INDEX ixInventLocation ON tbInvent (LocationID, ItemID);

-- Stock by lot with its expiry date; the expired quantity of an item at a location is summed from here.
CREATE TABLE tbInvLotExpiry (
    LocationID          varchar(4) COLLATE TSQL_CI NOT NULL,
    ItemID              varchar(15) COLLATE TSQL_CI NOT NULL,
    LOTNumber           varchar(30) COLLATE TSQL_CI,
    ExpiryDate          datetime,
    Quantity            float
);
CREATE INDEX ixInvLotExpiryItem ON tbInvLotExpiry (ItemID, LocationID, ExpiryDate);

-- Yearly procurement plan (PPMP) of a location: the planned quantity of each item.
CREATE TABLE tbInvPPMP (
    LocationID          varchar(4) COLLATE TSQL_CI NOT NULL,
    ItemID              varchar(15) COLLATE TSQL_CI NOT NULL,
    PlanYear            int NOT NULL,
    PlanQty             float,
    PRIMARY KEY (LocationID, ItemID, PlanYear)
);

-- Stock requests: one row per line, the header fields repeated on every line. Status: '' or Null pending,
-- 'P' processing, 'A' approved, 'C' cancelled, 'D' deleted. ForRetail holds 'Y' or 'N'.
CREATE TABLE tbInvWithdrawRequest (
    DocumentNumber      varchar(20) COLLATE TSQL_CI NOT NULL,
    ItemID              varchar(15) COLLATE TSQL_CI,
    Quantity            float,
    UnitCost            money,
    ForRetail           varchar(1) COLLATE TSQL_CI,
    isADS               bit,
    LocationID          varchar(4) COLLATE TSQL_CI,
    TargetLocationID    varchar(4) COLLATE TSQL_CI,
    TransDate           datetime,
    UserID              varchar(10) COLLATE TSQL_CI,
    Remarks             varchar(255) COLLATE TSQL_CI,
    LOTNumber           varchar(30) COLLATE TSQL_CI,
    isTOA               bit,
    isRequest           bit,
    ApprovingOfficerID  varchar(10) COLLATE TSQL_CI,
    DepartmentID        varchar(10) COLLATE TSQL_CI,
    SectionID           varchar(10) COLLATE TSQL_CI,
    Requestedby         varchar(10) COLLATE TSQL_CI,
    VerifiedBy          varchar(10) COLLATE TSQL_CI,
    VerifiedDate        datetime,
    Status              varchar(1) COLLATE TSQL_CI,
    ProcessDate         datetime,
    ProcessBy           varchar(10) COLLATE TSQL_CI
);
-- Covers the per-document totals of the request list as well as the look-ups by document.
CREATE INDEX ixInvWithdrawRequestDoc ON tbInvWithdrawRequest (DocumentNumber, ItemID, Quantity, UnitCost);
CREATE INDEX ixInvWithdrawRequestTarget ON tbInvWithdrawRequest (TargetLocationID, Status, TransDate);
-- A status's lines in date order, for the request list of one status read as it is shown (first rows first). Lines
-- without a status (pending) are left out, so that the pending lists keep the unit and status index.
CREATE INDEX ixInvWithdrawRequestStatus ON tbInvWithdrawRequest (Status, TransDate, TargetLocationID)
    WHERE Status IS NOT NULL;
CREATE INDEX ixInvWithdrawRequestItem ON tbInvWithdrawRequest (ItemID, TargetLocationID);
-- The document-number draw, MAX(CAST(DocumentNumber AS FLOAT)) over the numeric numbers: the expression and the
-- condition are written exactly as the dialect writes that statement, so the maximum is the index's last entry.
-- A number that ISNUMERIC accepts but FLOAT cannot read ('$5', '1,000') is refused with the conversion error.
CREATE INDEX ixInvWithdrawRequestNumber ON tbInvWithdrawRequest (tsql_float(DocumentNumber))
    WHERE tsql_isnumeric(DocumentNumber) = 1;

-- Consolidated requests: the same shape as the stock requests.
CREATE TABLE tbInvWithdrawRequestConsolidation (
    DocumentNumber      varchar(20) COLLATE TSQL_CI NOT NULL,
    ItemID              varchar(15) COLLATE TSQL_CI,
    Quantity            float,
    UnitCost            money,
    ForRetail           varchar(1) COLLATE TSQL_CI,
    isADS               bit,
    LocationID          varchar(4) COLLATE TSQL_CI,
    TargetLocationID    varchar(4) COLLATE TSQL_CI,
    TransDate           datetime,
    UserID              varchar(10) COLLATE TSQL_CI,
    Remarks             varchar(255) COLLATE TSQL_CI,
    LOTNumber           varchar(30) COLLATE TSQL_CI,
    isTOA               bit,
    isRequest           bit,
    ApprovingOfficerID  varchar(10) COLLATE TSQL_CI,
    DepartmentID        varchar(10) COLLATE TSQL_CI,
    SectionID           varchar(10) COLLATE TSQL_CI,
    Requestedby         varchar(10) COLLATE TSQL_CI,
    VerifiedBy          varchar(10) COLLATE TSQL_CI,
    VerifiedDate        datetime,
    Status              varchar(1) COLLATE TSQL_CI,
    ProcessDate         datetime,
    ProcessBy           varchar(10) COLLATE TSQL_CI
);
CREATE INDEX ixInvWithdrawRequestConsDoc ON tbInvWithdrawRequestConsolidation (DocumentNumber, ItemID);
CREATE INDEX ixInvWithdrawRequestConsTarget
    ON tbInvWithdrawRequestConsolidation (TargetLocationID, Status, TransDate);

-- Request orders (what the source cannot supply): one row per line. ReqType 0 RO, 1 consignment order,
-- 2 RJEP, 3 order form. isPosted 1 once posted.
CREATE TABLE tbInvRequestOrder (
    DocumentNumber      varchar(20) COLLATE TSQL_CI NOT NULL,
    LocationID          varchar(4) COLLATE TSQL_CI,
    TargetLocationID    varchar(4) COLLATE TSQL_CI,
    ItemID              varchar(15) COLLATE TSQL_CI,
    Qty                 float,
    UnitCost            money,
    TotalCost           money,
    UserID              varchar(10) COLLATE TSQL_CI,
    TransDate           datetime,
    Remarks             varchar(255) COLLATE TSQL_CI,
    ReqType             smallint,
    isRequest           bit,
    VerifiedBy          varchar(10) COLLATE TSQL_CI,
    VerifiedDate        datetime,
    Status              varchar(1) COLLATE TSQL_CI,
    ProcessDate         datetime,
    ProcessBy           varchar(10) COLLATE TSQL_CI,
    Reason              varchar(255) COLLATE TSQL_CI,
    isPosted            bit,
    RJEPRemarks1        varchar(500) COLLATE TSQL_CI,
    RJEPRemarks2        varchar(500) COLLATE TSQL_CI,
    RJEPRemarks3        varchar(500) COLLATE TSQL_CI,
    SupplierID          varchar(10) COLLATE TSQL_CI
);
CREATE INDEX ixInvRequestOrderDoc ON tbInvRequestOrder (DocumentNumber, ItemID);
CREATE INDEX ixInvRequestOrderTarget ON tbInvRequestOrder (TargetLocationID, Status, TransDate);

-- Counters: the TZRA document sequence and the four request-order kinds. One row each, no key.
CREATE TABLE tbInvMRISDocnum (
    SequenceNumber      int
);

CREATE TABLE tbInvCANumber (
    RONumber            int,
    CONumber            int,
    RJEPNumber          int,
    OFNumber            int
);

-- Transfers issued by a source location (MRIS). Status 'F' issued and waiting for the receiving unit,
-- 'P' acknowledged and posted. TransNum 'NEW' until a number is given. RequestNumber is the request it fills.
CREATE TABLE tbInvWithdrawHeader (
    RecordNumber        int NOT NULL PRIMARY KEY,
    TransNum            varchar(20) COLLATE TSQL_CI,
    TransDate           datetime,
    LocationID          varchar(4) COLLATE TSQL_CI,
    TargetLocationID    varchar(4) COLLATE TSQL_CI,
    RequestNumber       varchar(20) COLLATE TSQL_CI,
    ReleasedBy          varchar(10) COLLATE TSQL_CI,
    Remarks             varchar(255) COLLATE TSQL_CI,
    Status              varchar(1) COLLATE TSQL_CI,
    isTOA               bit,
    UserID              varchar(10) COLLATE TSQL_CI,
    PostedBy            varchar(10) COLLATE TSQL_CI,
    PostedDate          datetime
);
CREATE INDEX ixInvWithdrawHeaderTarget ON tbInvWithdrawHeader (TargetLocationID, Status, TransNum);
CREATE INDEX ixInvWithdrawHeaderTransNum ON tbInvWithdrawHeader (TransNum);
CREATE INDEX ixInvWithdrawHeaderRequest ON tbInvWithdrawHeader (RequestNumber);

CREATE TABLE tbInvWithdrawDetails (
    RecordNumber        int NOT NULL,
    ItemID              varchar(15) COLLATE TSQL_CI NOT NULL,
    Quantity            float,
    UnitCost            money,
    LOTNumber           varchar(30) COLLATE TSQL_CI,
    ExpiryDate          datetime
);
CREATE INDEX ixInvWithdrawDetailsRecord ON tbInvWithdrawDetails (RecordNumber, ItemID);

-- Lines of a transfer tagged to be received as another item (a box received as pieces), and the same for kits.
-- Status 'P' once posted.
CREATE TABLE tbInvWDItemTransfer (
    RecordNumber        int NOT NULL,
    SourceItem          varchar(15) COLLATE TSQL_CI,
    ReceivingItem       varchar(15) COLLATE TSQL_CI,
    QtyTransferred      float,
    QtyReceived         float,
    Status              varchar(1) COLLATE TSQL_CI
);
CREATE INDEX ixInvWDItemTransferRecord ON tbInvWDItemTransfer (RecordNumber, ReceivingItem);

CREATE TABLE tbInvWDKitItemTransfer (
    RecordNumber        int NOT NULL,
    SourceItem          varchar(15) COLLATE TSQL_CI,
    ReceivingItem       varchar(15) COLLATE TSQL_CI,
    QtyTransferred      float,
    QtyReceived         float,
    Status              varchar(1) COLLATE TSQL_CI
);
CREATE INDEX ixInvWDKitItemTransferRecord ON tbInvWDKitItemTransfer (RecordNumber, ReceivingItem);

-- Stock movements written by the posting procedures: one row per item and location moved. TransType 'WD' a
-- transfer's issue out of its source, 'RT' its receipt into the target's stock, 'TP' a line received as pieces.
CREATE TABLE tbInvLedger (
    TransDate           datetime,
    LocationID          varchar(4) COLLATE TSQL_CI NOT NULL,
    ItemID              varchar(15) COLLATE TSQL_CI NOT NULL,
    TransType           varchar(4) COLLATE TSQL_CI,
    TransNum            varchar(20) COLLATE TSQL_CI,
    RecordNumber        int,
    QtyIn               float,
    QtyOut              float,
    UnitCost            money,
    Balance             float,
    UserID              varchar(10) COLLATE TSQL_CI,
    PostedDate          datetime
);
CREATE INDEX ixInvLedgerItem ON tbInvLedger (LocationID, ItemID, TransDate);
CREATE INDEX ixInvLedgerRecord ON tbInvLedger (RecordNumber);
