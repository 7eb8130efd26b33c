// Replication of an exit nota from the screen's search list.

#include "fiscal/invoicing/nota/NotaFiscal.h"

void TfNotaFiscal::spImportaXMLClick()
{
}
