#pragma once

class DatabaseError;

// Whether a statement failed because another workstation holds or wrote the same row or key
// first (a duplicate key, an update conflict, a lock, a deadlock): work that meets it may run
// again in a new transaction.
bool conflitoDeConcorrencia(const DatabaseError &e);
