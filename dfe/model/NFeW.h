#pragma once

#include "dfe/model/Gerador.h"
#include "dfe/model/NFe.h"

#include <QString>

// When the signature element of a document is written.
enum TpcnTagAssinatura { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };

// Options of the NF-e writer (the engine's own options are TGeradorOpcoes).
class TNFeWOpcoes
{
public:
    bool AjustarTagNro = true;                  // street numbers padded to three digits
    bool GerarTagIPIparaNaoTributado = true;
    bool GerarTXTSimultaneamente = false;       // also fill Gerador.ArquivoFormatoTXT
    bool NormatizarMunicipios = false;          // complete code or name from the lists
    TpcnTagAssinatura GerarTagAssinatura = taSomenteSeAssinada;
    QString PathArquivoMunicipios;
    bool ValidarInscricoes = false;             // IE and SUFRAMA checks
    bool ValidarListaServicos = false;
    bool CamposFatObrigatorios = true;          // fat values required from layout 4.00
    TForcarGeracaoTag ForcarGerarTagRejeicao938 = fgtNunca;
};

// Writes one NF-e / NFC-e (models 55 and 65, layouts 2.00 to 4.00) as the XML of the national
// layout and, on request, as the TXT layout. Every breach of a layout rule becomes an alert
// line of the engine and writing goes on to the end: GerarXml answers whether there was none.
//
// The writer sets the document's key fields (infNFe.ID, Ide.cNF, Ide.cDV) and the signature's
// reference, and clears a signature read with the document when the infNFe it writes is not
// the one that was signed; it changes nothing else of the model: a default it applies (an IPI legal code,
// the recipient's IE indicator of older layouts) is written, never stored back.
class TNFeW
{
public:
    explicit TNFeW(TNFe &AOwner);

    TGerador Gerador;
    TNFe &NFe;
    TNFeWOpcoes Opcoes;
    bool Usar_tcDe4 = false;    // rates with four decimals (layout 3.10 and later)
    QString Versao;             // "2.00", "3.10", "4.00"
    QString ChaveNFe;           // the 44-digit access key built by GerarXml
    // The technical responsible's code and its id, set by the caller from the configuration
    // for each document. The code is a secret: only its hash is written, and it never goes
    // into alerts or options.
    int IdCSRT = 0;
    QString CSRT;

    bool GerarXml();
    // The digits of infNFe.ID followed by "-nfe.xml".
    QString ObterNomeArquivo() const;

private:
    double versao() const { return NFe.infNFe.Versao(); }
    bool nfce() const { return NFe.Ide.modelo == 65; }
    // The rate notation of the tax groups: tcDe4 1-7 from 3.10, tcDe2 1-5 before.
    void wTaxa(const QString &id, const QString &tag, int ocorrencias, Currency valor,
               const QString &descricao);

    void GerarInfNFe();
    void GerarIde();
    void GerarNFref();
    void GerarRefNFe(int i);
    void GerarRefNF(int i);
    void GerarRefNFP(int i);
    void GerarRefCTe(int i);
    void GerarRefECF(int i);
    void gerarChaveReferenciada(const QString &id, const QString &tag, const QString &chave,
                                const QString &descricao);
    void gerarUFAnoMesReferenciados(const QString &idUF, const QString &idAAMM, int cUF,
                                    const QString &AAMM);
    void GerarEmit();
    void GerarEnderEmit();
    void GerarAvulsa();
    void GerarDest();
    void GerarEnderDest(QString &UF);
    void GerarRetirada();
    void GerarEntrega();
    void GerarLocal(const TLocal &local, QChar letra, int cPais);
    // Street to phone of an address, its ids running on from "<letra><primeiro>".
    template <typename Endereco>
    void gerarEndereco(const Endereco &ender, QChar letra, int primeiro, const QString &UF,
                       const QString &xMun, int cMun, bool doEmitente);
    void GerarAutXML();
    void ObterMunicipioUF(QString &xUF, QString &xMun, int &cMun, int cPais, const QString &UF,
                          const QString &Municipio, int Codigo) const;

    void GerarDet();
    void GerarProd(int i);
    void GerarNVE(int i);
    void GerarDI(int i);
    void GerarAdi(int i, int j);
    void GerarDetExport(int i);
    void GerarRastro(int i);
    void GerarVeicProd(int i);
    void GerarMed(int i);
    void GerarArma(int i);
    void GerarComb(int i);
    void GerarCIDE(int i);
    void GerarEncerrante(int i);
    void GerarICMSComb(int i);
    void GerarICMSInter(int i);
    void GerarICMSCons(int i);
    void GerarImposto(int i);
    void GerarICMS(int i);
    void GerarIPI(int i);
    void GerarII(int i);
    void GerarPIS(int i);
    void GerarPISST(int i);
    void GerarCOFINS(int i);
    void GerarCOFINSST(int i);
    void GerarISSQN(int i);
    void GerarICMSUFDest(int i);
    void GerarImpostoDevol(int i);

    void GerarTotal();
    void GerarICMSTot();
    void GerarISSQNtot();
    void GerarRetTrib();
    void GerarTransp();
    void GerarTransporta();
    void GerarRetTransp();
    void GerarVeicTransp();
    void GerarReboque();
    void GerarVol();
    void GerarLacres(int i);
    void GerarCobr();
    void GerarFat();
    void GerarDup();
    void GerarPag();
    void GerarInfAdic();
    void GerarObsCont();
    void GerarObsFisco();
    void GerarProcRef();
    void GerarExporta();
    void GerarCompra();
    void GerarCana();
    void GerarForDia();
    void GerarDeduc();
    void GerarInfRespTec();
    void GerarInfNFeSupl();
    void GerarSignature();
    QString ProtocoloNFe() const;

    void alertaMaximo(const QString &id, const QString &tag, const QString &descricao,
                      int maximo);
};

// The medicine's ANVISA code check: false only for a six-character code other than "ISENTO".
bool ValidarProdANVISA(const QString &cProdANVISA);
