#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// A SAT fiscal device of our own, for the tests: it keeps its state (activation, the
// application's signature, numbering, the last sale, the answers of every session, the
// block) in a folder, checks the sale and cancellation requests against the CF-e layout's
// field tables, completes the CF-e (key, check digit, numbers, totals), signs it and its QR
// code signature with a certificate, and answers in the device's pipe-separated fields and
// return codes. The shared library of the same folder exports the device's fifteen
// functions over it; the fake payment integrator answers MF-e commands from it in-process.
//
// The state folder's "estado.ini" ([SAT] section) also holds what the test sets up: the
// certificate ("pfx", "senha"), a fixed clock ("relogio", yyyyMMddHHmmss), and a one-shot
// session to answer with ("proximaSessaoResposta").
class SatEmulatorCore
{
public:
    explicit SatEmulatorCore(QString pasta);

    // The folder named by the environment variable the shared library reads.
    static QString pastaDoAmbiente();
    static constexpr const char *kVariavelPasta = "BRENTA_SAT_EMULADOR";

    // Set-up for tests: an activated device for the CNPJ, with its activation code, the
    // software house's CNPJ and signature already linked, signing with the PKCS#12 file.
    static void prepararAtivado(const QString &pasta, const QString &codigoAtivacao,
                                const QString &cnpjEmitente, int cUF,
                                const QString &cnpjSoftwareHouse, const QString &signAC,
                                const QString &pfx, const QString &senha);
    static void definir(const QString &pasta, const QString &chave, const QString &valor);
    static QString ler(const QString &pasta, const QString &chave);

    QString AssociarAssinatura(int sessao, const QString &codigo, const QString &cnpjValue,
                               const QString &assinaturaCNPJs);
    QString AtivarSAT(int sessao, int subComando, const QString &codigo, const QString &cnpj,
                      int cUF);
    QString AtualizarSoftwareSAT(int sessao, const QString &codigo);
    QString BloquearSAT(int sessao, const QString &codigo);
    QString CancelarUltimaVenda(int sessao, const QString &codigo, const QString &chave,
                                const QString &dados);
    QString ComunicarCertificadoICPBRASIL(int sessao, const QString &codigo,
                                          const QString &certificado);
    QString ConfigurarInterfaceDeRede(int sessao, const QString &codigo, const QString &dados);
    QString ConsultarNumeroSessao(int sessao, const QString &codigo, int consultada);
    QString ConsultarSAT(int sessao);
    QString ConsultarStatusOperacional(int sessao, const QString &codigo);
    QString DesbloquearSAT(int sessao, const QString &codigo);
    QString EnviarDadosVenda(int sessao, const QString &codigo, const QString &dados);
    QString ExtrairLogs(int sessao, const QString &codigo);
    QString TesteFimAFim(int sessao, const QString &codigo, const QString &dados);
    QString TrocarCodigoDeAtivacao(int sessao, const QString &codigo, int opcao,
                                   const QString &novo, const QString &confirmacao);

private:
    QString estado(const QString &chave, const QString &padrao = QString()) const;
    void gravar(const QString &chave, const QString &valor) const;
    QDateTime agora() const;
    // Refusal for a missing activation or a wrong code, with the command's code prefix.
    QString checarCodigo(int sessao, int base, const QString &codigo, bool exigeAtivo = true);
    // Completes and signs a request; empty with the rejection in `rejeicao` when it fails the
    // field tables.
    QByteArray completarVenda(const QString &dados, QString &rejeicao, QString &chave,
                              QString &vCFe, QString &cpfcnpj, QString &qrcode, bool teste);
    QByteArray completarCancelamento(const QString &dados, QString &rejeicao, QString &chave,
                                     QString &vCFe, QString &cpfcnpj, QString &qrcode);
    QByteArray assinar(const QString &xml, const QString &docElement);
    QString assinaturaQrCode(const QString &texto);
    QString responder(int sessao, const QString &resposta);
    void log(const QString &linha) const;

    QString m_pasta;
};
