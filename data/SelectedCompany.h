#pragma once

#include <QString>

// The selected company, read by the screens and by the data module that connects to the
// maker's services: its key, trade name and CNPJ. DMClient's idEmpresa_DM always holds the
// same key. The main window sets them when the company is selected.
extern int iIDEmpresaSelecionada;
extern QString sNomeEmpresaSelecionada;
extern QString sCNPJEmpresaSelecionada;
