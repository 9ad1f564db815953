-- INVENTORY: the drug and supply master, stock on hand per location, the inventory switches and the stock
-- card.

-- Medicines and supplies. RevenueID 'PH' medicines, 'CS' supplies; Status 1 inactive; SellingPriceIn for
-- in-patients, SellingPriceOut for out-patients, SocializedPrice the socialized price, CompanyPrice the
-- price for company accounts; IsPNF 1 on the national formulary; HemoClassification non-empty for a
-- dialysis-classified drug.
CREATE TABLE IF NOT EXISTS INVENTORY..tbInvMaster (
    ItemID TEXT COLLATE NOCASE PRIMARY KEY,
    ItemName TEXT COLLATE NOCASE,
    GenericName TEXT COLLATE NOCASE,
    ClassificationName TEXT COLLATE NOCASE,
    RevenueID TEXT COLLATE NOCASE,
    Unit TEXT COLLATE NOCASE,
    Status INTEGER DEFAULT 0,
    UnitCost REAL,
    SellingPriceIn REAL,
    SellingPriceOut REAL,
    SocializedPrice REAL,
    CompanyPrice REAL,
    IsPNF INTEGER DEFAULT 0,
    HemoClassification TEXT COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS ixInvMaster_Name ON INVENTORY..tbInvMaster (ItemName);
CREATE INDEX IF NOT EXISTS ixInvMaster_Generic ON INVENTORY..tbInvMaster (GenericName);

-- Inventory locations ('20' pharmacy, '21' central supply, '35' the section's stock room).
CREATE TABLE IF NOT EXISTS INVENTORY..tbInvLocation (
    LocationID TEXT COLLATE NOCASE PRIMARY KEY,
    Location TEXT COLLATE NOCASE
);

-- Stock on hand per item and location.
CREATE TABLE IF NOT EXISTS INVENTORY..tbinvent (
    ItemID TEXT COLLATE NOCASE,
    LocationID TEXT COLLATE NOCASE,
    OnHand REAL,
    ReorderLevel REAL,
    PRIMARY KEY (ItemID, LocationID)
);
-- The stock of one location (the section's stock room on its on-hand report).
CREATE INDEX IF NOT EXISTS ixinvent_Location ON INVENTORY..tbinvent (LocationID, ItemID);

-- Inventory switches: IDKey '89' socialized pricing (KeyValue 1 on).
CREATE TABLE IF NOT EXISTS INVENTORY..tbInvSwitch (
    IDKey TEXT COLLATE NOCASE PRIMARY KEY,
    KeyValue INTEGER,
    Description TEXT COLLATE NOCASE
);

-- The stock card: one movement per posting of the drug component's AppendStockCard, its 22 values in
-- order: HospNum, IdNum, ItemID, TransDate, RefNum, Quantity, Returned (value 7), Amount, UserID, Dosage
-- ('PRN'), Remarks, LocationID, StationID (value 13), RoomID, Discount (value 15), InventoryCode,
-- RevenueID (value 17: the inventory code again), Reference (value 18), values 19 to 21 (the component's
-- defaults: Price, Vat, Batch) and TransType ('O' an issue). A revocation posts negative quantities.
CREATE TABLE IF NOT EXISTS INVENTORY..tbStockCard (
    StockCardID INTEGER PRIMARY KEY,
    HospNum TEXT COLLATE NOCASE,
    IdNum TEXT COLLATE NOCASE,
    ItemID TEXT COLLATE NOCASE,
    TransDate TEXT,
    RefNum TEXT COLLATE NOCASE,
    Quantity REAL,
    Returned REAL,
    Amount REAL,
    UserID TEXT COLLATE NOCASE,
    Dosage TEXT COLLATE NOCASE,
    Remarks TEXT COLLATE NOCASE,
    LocationID TEXT COLLATE NOCASE,
    StationID TEXT COLLATE NOCASE,
    RoomID TEXT COLLATE NOCASE,
    Discount REAL,
    InventoryCode TEXT COLLATE NOCASE,
    RevenueID TEXT COLLATE NOCASE,
    Reference TEXT COLLATE NOCASE,
    Price REAL,
    Vat REAL,
    Batch TEXT COLLATE NOCASE,
    TransType TEXT COLLATE NOCASE,
    PostDate TEXT
);
CREATE INDEX IF NOT EXISTS ixStockCard_Item ON INVENTORY..tbStockCard (ItemID, LocationID, TransDate);
CREATE INDEX IF NOT EXISTS ixStockCard_IdNum ON INVENTORY..tbStockCard (IdNum);
CREATE INDEX IF NOT EXISTS ixStockCard_RefNum ON INVENTORY..tbStockCard (RefNum);
