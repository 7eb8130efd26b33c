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

    // The text file (relative to the program folder) as copy iNumVia on the printer of that
    // model code: "1" and "3" raw to the port ("3" with the cut tag), "2" through the
    // Bematech calls. Any copy but 1 is a second copy: the operator tears off the first one
    // and a separator with "2ª VIA" comes before it.
    static void EnviarArquivoParaTermica(const QString &pCaminho, int iNumVia,
                                         const QString &sModeloImpressora, const QString &sPorta);
    // One line to a raw-port printer, when it answers.
    static void EnviarTextoParaTermica(const QString &sPorta, const QString &sTexto);
    static void ImprimirArquivoMP2032(const QString &sPorta, const QString &sPath);
    static void ImprimirLinhaMP2032(const QString &sPorta, const QString &sTexto, bool bCorte);
};
