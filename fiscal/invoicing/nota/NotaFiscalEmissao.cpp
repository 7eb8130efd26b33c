// NF-e emission, contingency emission and situation query of the nota screen, through the
// in-process provider or the outside integrator; the referenced documents of a return nota.

#include "fiscal/invoicing/nota/NotaFiscal.h"

void TfNotaFiscal::sbEmitirNFeClick()
{
}

void TfNotaFiscal::btnEnviarNFeContingenciaClick()
{
}

void TfNotaFiscal::btnLoteProcClick()
{
}

void TfNotaFiscal::EmitirNFeTuca()
{
}

void TfNotaFiscal::EmitirNFeContingenciaTuca()
{
}

void TfNotaFiscal::VerificarNFeTuca()
{
}

void TfNotaFiscal::EmitirNFeIntegrador()
{
}

void TfNotaFiscal::EmitirNFeContingenciaIntegrador()
{
}

void TfNotaFiscal::VerificarNFeIntegrador()
{
}

void TfNotaFiscal::BitBtn1Click()
{
}

void TfNotaFiscal::BitBtn2Click()
{
}
