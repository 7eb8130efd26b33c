#include "fiscal/invoicing/Configuracao_NFe_NFCe.h"

TConfiguracao_NFe_NFCe *TConfiguracao_NFe_NFCe::GetInstance()
{
    static TConfiguracao_NFe_NFCe instance;
    return &instance;
}
