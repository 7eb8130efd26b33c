/*
 * Defines the shared company variables, 0 and empty until set.
 */
#include "data/SelectedCompany.h"

int iIDEmpresaSelecionada = 0;
QString sNomeEmpresaSelecionada;
QString sCNPJEmpresaSelecionada;
