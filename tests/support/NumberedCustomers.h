#pragma once

class SqlConnection;

// Customers 1001 to 1000 + count of the company, named "FREGUES 001" onwards (in that order by
// name), for lists long enough to be read in packets.
void insertNumberedCustomers(SqlConnection &db, int count);
