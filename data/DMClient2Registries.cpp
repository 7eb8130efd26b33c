// The period's sales and exit invoices (the chart of accounts is the banking module's; the NF-e
// numbers registry, referenced documents and NF-e batches the invoicing module's; invoice items
// still without a romaneio the warehouse module's; the product photo the products module's).


