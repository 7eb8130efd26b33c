#pragma once

// What removes a cash movement needs the user's cash book of that day: without it (id 0)
// tells that it must be opened first and ends the caller's action silently.
void exigirCaixaDoDia(int idCaixa);
