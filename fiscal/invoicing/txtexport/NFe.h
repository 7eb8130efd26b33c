#pragma once

#include "fiscal/invoicing/txtexport/Grupos.h"
#include "fiscal/invoicing/txtexport/IDNFe.h"
#include "fiscal/invoicing/txtexport/Impostos.h"
#include "fiscal/invoicing/txtexport/Listas.h"
#include "fiscal/invoicing/txtexport/ProdutosServicos.h"

#include <QString>
#include <QStringList>

#include <vector>

// The TXT export model: one NF-e (model 55) in the vocabulary of the national layout 4.00,
// written as a file in the tax authority's TXT import layout. It is its own small model,
// apart from the fiscal document model; its classes live in this namespace so that their
// names (TNFe, TICMS, ...) never meet the document model's.
namespace NFe {

class TNFe
{
public:
    TNFe() = default;
    TNFe(const TNFe &) = delete;
    TNFe &operator=(const TNFe &) = delete;

    TEmissor Emissor;
    TIDNFe IDNFe;
    TFisco FIsco;
    TDestinatario Destinatario;
    TLocalRetirada LocalRetirada;
    TLocalEntrega LocalEntrega;
    TListaProdutosServicos ListaProdutoServico;
    TTotalNFe TotalNFe;
    TTransportadora Transportadora;
    TCobranca Cobranca; // a single billing entry; the writer writes ListaCobranca
    TInfoNFe InfoNFe;
    QString CaminhoNFe; // output folder
    QString NomeArq;    // name of the written file; set by the writer
    TTipoICMS TipoICMS = ICMS00;
    TListaCobrancas ListaCobranca;
    // The payments (at least one: a document of layout 4.00 without them is refused) and the
    // change given.
    TListaPagamentos ListaPagamento;
    double vTroco = 0;

    // The first 43 digits of the access key. Assigning any value rebuilds them from IDNFe;
    // a character that is no digit raises ConversionError when the check digit is computed.
    QString ChaveAcesso() const { return FChaveAcesso; }
    void SetChaveAcesso(const QString &Value = QString());
    // The key's modulo-11 check digit. Assigning any value recomputes it from ChaveAcesso.
    QString DVChaveAcesso() const { return FDVChaveAcesso; }
    void SetDVChaveAcesso(const QString &Value = QString());

    // The text normalised (capitals, ASCII, trimmed) and brought to exactly TamanhoDesejado
    // characters: filled on the right (AcrescentarADireita) or on the left with
    // CaracterAcrescentar (a space when it is no digit or ASCII letter); a longer text keeps
    // its first characters when filled on the right, its last when filled on the left.
    static QString Formatar(const QString &Texto, int TamanhoDesejado, bool AcrescentarADireita,
                            QChar CaracterAcrescentar);
    // The text without accents on the common Portuguese letters and without punctuation:
    // for document numbers, postal codes, phone numbers and CFOP codes.
    static QString LimparTexto(const QString &Texto);

    // Writes the file CaminhoNFe + NomeArq in the TXT import layout 4.00 (Windows-1252, CR LF
    // after every line). The file appears only when complete; an existing one is replaced.
    // Errors (an unreadable date, series or number, a folder or file that cannot be made)
    // raise and leave no file.
    void GerarArquivoTXT();

    // The record writers, in the order GerarArquivoTXT calls them.
    void GerarIdentificacao();
    void GerarEmitente();
    void GerarAvulsa();
    void GerarDestinatario();
    void GerarRetirada();
    void GerarEntrega();
    void GerarProdutos();
    void GerarTotais();
    void GerarTransporte();
    void GerarCobranca();
    void GerarPagamentos();
    void GerarInformacoesAdicionais();
    void GerarExportacao();

private:
    struct Campo;
    void registro(const QString &codigo, const std::vector<Campo> &campos);
    QString dataHora(const QString &registro, const char *campo, const QString &data) const;
    // A pick-up or delivery place: its address record under `codigo`, then its CNPJ under
    // `codigo` + "02"; nothing for a place without a CNPJ.
    void gerarLocal(const QString &codigo, const QString &cnpj, const TEndereco &a);
    void gerarICMS(const TICMS &icms);
    void gerarIPI(const TIPI &ipi);
    void gerarPISCofins(const TProdutosServicos &item);

    QString FChaveAcesso;
    QString FDVChaveAcesso;
    QStringList *FSaida = nullptr; // the lines of the file while it is being generated
};

} // namespace NFe
