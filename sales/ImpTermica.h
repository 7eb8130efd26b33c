#pragma once

#include <QString>

// Text to the workstation's receipt printer straight through its port (DevicePort names):
// each line in the Windows code page followed by a line feed, and on request the cut tag
// "<gui></gui>" of the Daruma printers. The port is opened and closed around each call.
class TImpTermica
{
public:
    // Whether the port opens for writing now.
    static bool Impressao_Direto_StatusImpressora(const QString &stPorta);
    // Every line of the text file, then the cut tag when asked; when the port does not open,
    // "Erro de Comunicação... Impressora desligada ou fim de Papel !". A file that cannot be
    // read raises Error.
    static void Impressao_Direto_ImprimirArquivo(const QString &stPorta, const QString &stPath,
                                                 bool bAcionarGuilhotina);
    // One line, then the cut tag when asked; false when the port does not open (no message).
    static bool Impressao_Direto_ImprimirLinha(const QString &stPorta, const QString &stLinhaTexto,
                                               bool bAcionarGuilhotina);
};
