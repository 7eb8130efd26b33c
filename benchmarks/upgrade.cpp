// A shop's database brought to this version: a file as an older version left it (the base
// schema, from before the upgrade script) holding 100,000 customers, suppliers, products,
// receivables and payables, just filled, upgraded by `brenta-db upgrade FILE` in a fresh
// process, timed from its start to its exit, with the bytes the process wrote to the disk
// (the kernel's count of the child, read as it is reaped). The file lies on a real disk, not
// a memory file system: what the upgrade writes is what a shop's disk takes.
//
// Beside it, in the same run, the reference: the engine writing the same data once, a backup
// of the file and its restore to a new one (gbak -b, then gbak -c, each a fresh process, the
// indexes built by the restore). `razao` is the upgrade's time over the reference's, and
// `escrita_x_arquivo` the upgrade's bytes written over the file's size.
#include "core/upgrade/BaseSchema.h"
#include "data/DMServer.h"
#include "platform/data/FirebirdAdmin.h"
#include "platform/data/SqlConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

extern char **environ;

namespace {

constexpr int kLinhas = 100000;

long long nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// A finished process: how long it ran, what it wrote to the disk, and what of that never
// reached it (temporary sort files removed while their pages were still in memory).
struct Processo
{
    double segundos = 0;
    double bytesEscritos = 0;
    double bytesCancelados = 0;
};

// Reads a counter of the kernel's count of a process's disk writes (/proc/PID/io).
double contador(const QByteArray &io, const QByteArray &nome)
{
    for (const QByteArray &linha : io.split('\n')) {
        if (linha.startsWith(nome + ':'))
            return linha.mid(nome.size() + 1).trimmed().toDouble();
    }
    return 0;
}

// Runs the program to its exit; nothing when it failed. The bytes written are read from the
// kernel's count of the child as it ended, before it is reaped.
std::optional<Processo> rodar(const QString &programa, const QStringList &argumentos)
{
    std::vector<QByteArray> args{QFile::encodeName(programa)};
    for (const QString &a : argumentos)
        args.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const long long inicio = nowNs();
    const int erro = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (erro != 0)
        return std::nullopt;
    siginfo_t fim{};
    while (waitid(P_PID, id_t(pid), &fim, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    Processo p;
    p.segundos = double(nowNs() - inicio) / 1e9;
    QFile io(QStringLiteral("/proc/%1/io").arg(pid));
    if (io.open(QIODevice::ReadOnly)) {
        const QByteArray contas = io.readAll();
        p.bytesEscritos = contador(contas, "write_bytes");
        p.bytesCancelados = contador(contas, "cancelled_write_bytes");
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return p;
}

QString bin(const QString &program)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(program);
}

// The shop as an older version left it: the base schema, then 100,000 rows in each of the five
// tables, written as that version wrote them (no column the upgrade adds). The receivables
// name the customers and the payables the suppliers, one each.
void encherLojaAntiga(const QString &arquivo)
{
    const ConnectionParams padrao = TDMServer::firebirdDefaults();
    FirebirdAdmin::createDatabase(arquivo, padrao.user, padrao.password);
    FirebirdAdmin::setForcedWrites(arquivo, padrao.user, padrao.password, false);
    {
        SqlConnection c(QStringLiteral("LOJA_ANTIGA"));
        ConnectionParams p = padrao;
        p.database = arquivo;
        c.setParams(p);
        if (const QStringList falhas = BaseSchema::create(c); !falhas.isEmpty())
            throw std::runtime_error(qPrintable(falhas.first()));
        const auto bloco = [&](const char *corpo) {
            c.execute(QStringLiteral("execute block as declare i integer = 1; begin while (i <= "
                                     "%1) do begin %2 i = i + 1; end end")
                          .arg(kLinhas)
                          .arg(QLatin1String(corpo)));
        };
        bloco("insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, RAZAO, ENDERECO, "
              "ENDERECONUM, COMPLEMENTO, BAIRRO, CEP, UF, FONE1, CELULAR1, EMAIL1, CPF, RG, "
              "DTCADASTRO, ATIVO, ID_MUNICIPIO, ID_VENDEDOR, PF_PJ, ID_MUNICIPIO_COBR, "
              "ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, OBS) values (:i, 1, "
              "1, 'CLIENTE ' || :i, 'CLIENTE ' || :i || ' COMERCIO DE UTILIDADES LTDA', 'RUA DAS "
              "FLORES DO CAMPO ALEGRE', mod(:i, 900) + 1, 'APARTAMENTO 12 BLOCO B', 'CENTRO', "
              "'01000-000', 'SP', '(11)3333-4444', '(11)99999-8888', 'cliente' || :i || "
              "'@exemplo.com.br', lpad(:i, 11, '0'), lpad(:i, 9, '0'), date '2015-01-01' + "
              "mod(:i, 2000), 'S', 3550308, 1, 'F', 3550308, 3550308, 0, 0, 0, 'Cliente desde a "
              "abertura da loja; prefere receber as ofertas por mensagem e paga no carne.');");
        bloco("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, "
              "ENDERECO, ENDERECONUM, BAIRRO, ID_MUNICIPIO, CEP, UF, FONE1, EMAIL1, CONTATO1, "
              "CNPJ, INSESTADUAL, DTCADASTRO, PF_PJ, ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, OBS1) "
              "values (:i, 0, 'FORNECEDOR ' || :i, 'FORNECEDOR ' || :i || ' INDUSTRIA E "
              "COMERCIO DE PLASTICOS LTDA', 'AV. INDUSTRIAL DO DISTRITO NORTE', mod(:i, 900) + 1, "
              "'DISTRITO', 3550308, '02000-000', 'SP', '(11)4444-5555', 'vendas' || :i || "
              "'@fornecedor.com.br', 'SETOR DE VENDAS', lpad(:i, 14, '0'), lpad(:i, 12, '0'), "
              "date '2015-01-01' + mod(:i, 2000), 'J', 0, 0, 'Entrega em ate dez dias; pedido "
              "minimo de dez caixas; boleto para vinte e oito dias.');");
        bloco("insert into PRODUTO (ID, ID_PRODUTOSETOR, ID_ICMS, CODBAR, DESCRICAOECF, "
              "REFFABRICANTE, DTCADASTRO, ID_UNIDADEMEDIDA, ID_PRODUTOSUBSETOR, PRCOMPRA, "
              "PRCUSTO, PRVENDA, ID_NCM_SH, NCM_SH, ID_PRODUTO_MARCA, SERVICO, ATIVO, "
              "DESCRICAOLONGA) values (:i, 1, 1, 7890000000000 + :i, 'PRODUTO ' || :i, 'REF' || "
              ":i, date '2015-01-01' + mod(:i, 2000), 1, 1, 10 + mod(:i, 90), 12 + mod(:i, 90), "
              "20 + mod(:i, 180), 1, '39241000', 1, 'N', 'S', 'PRODUTO ' || :i || ' DE "
              "PLASTICO, POTE HERMETICO COM TAMPA DE ROSCA, LIVRE DE BPA, PARA MANTIMENTOS, "
              "CAPACIDADE DE UM LITRO E MEIO');");
        bloco("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, "
              "ID_CHEQUE_EXT, ID_VENDEDOR, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, "
              "PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, TOTAL_PAGO, "
              "QTD_PAGTOS, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS) values (:i, 1, "
              ":i, 1, 0, 1, 1, 'C', :i / 4 + 1, mod(:i, 4) + 1, 4, date '2023-01-01' + mod(:i, "
              "700), date '2023-02-01' + mod(:i, 700), 100 + mod(:i, 50), 'DOC' || :i, mod(:i, "
              "3) * 25, mod(:i, 3), 0, 0, 0, 0);");
        bloco("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, "
              "ID_CHEQUE_INT, ID_USUARIO, TIPO_LANCAMENTO, PARCELA, PARCELA_DE, DT_EMISSAO, "
              "DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, "
              "TOTAL_DESCONTO, QTD_PAGTOS, ID_FORNECEDOR, NUM_NOTA, SERIE_NOTA, TOTAL_OUTROS) "
              "values (:i, 1, 1, 0, 0, 1, 'D', mod(:i, 3) + 1, 3, date '2023-01-01' + mod(:i, "
              "700), date '2023-02-01' + mod(:i, 700), 200 + mod(:i, 80), 'NF' || :i, mod(:i, 2) "
              "* 50, 0, 0, 0, mod(:i, 2), :i, :i, '1', 0);");
        c.releaseThreadConnection();
    }
    // A shop's database writes synchronously.
    FirebirdAdmin::setForcedWrites(arquivo, padrao.user, padrao.password, true);
}

void copiar(const QString &de, const QString &para)
{
    QFile::remove(para);
    if (!QFile::copy(de, para))
        throw std::runtime_error("copy failed");
}

// Leaves the copies beside the file: the upgrade keeps its copy of the database before it runs.
void limparPasta(const QString &pasta, const QStringList &manter)
{
    for (const QFileInfo &f : QDir(pasta).entryInfoList(QDir::Files)) {
        if (!manter.contains(f.fileName()))
            QFile::remove(f.absoluteFilePath());
    }
}

void AtualizacaoDeUmaLojaDe100000Linhas(benchmark::State &state)
{
    // Not on a memory file system: the writes are what the disk takes.
    QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/bench-upgrade-XXXXXX"));
    const QString cheia = pasta.filePath(QStringLiteral("LOJA-ANTIGA.FDB"));
    const QString arquivo = pasta.filePath(QStringLiteral("KORVA.FDB"));
    const QString copiaDeSeguranca = pasta.filePath(QStringLiteral("KORVA.fbk"));
    const QString restaurado = pasta.filePath(QStringLiteral("RESTAURADO.FDB"));
    try {
        encherLojaAntiga(cheia);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return;
    }
    const double tamanho = double(QFileInfo(cheia).size());
    // The tool's program folder: the benchmark's own, not the build's.
    qputenv("BRENTA_HOME", QFile::encodeName(pasta.path()));
    const ConnectionParams padrao = TDMServer::firebirdDefaults();
    std::vector<double> segundos, escritos, cancelados, referencias, escritosReferencia;
    for (auto _ : state) {
        state.PauseTiming();
        limparPasta(pasta.path(), {QStringLiteral("LOJA-ANTIGA.FDB")});
        copiar(cheia, arquivo);
        state.ResumeTiming();
        const auto atualizacao =
            rodar(bin(QStringLiteral("brenta-db")), {QStringLiteral("upgrade"), arquivo});
        state.PauseTiming();
        if (!atualizacao) {
            state.SkipWithError("brenta-db upgrade failed");
            return;
        }
        segundos.push_back(atualizacao->segundos);
        escritos.push_back(atualizacao->bytesEscritos);
        cancelados.push_back(atualizacao->bytesCancelados);
        // The reference: the same data written once by the engine, a backup and its restore.
        limparPasta(pasta.path(), {QStringLiteral("LOJA-ANTIGA.FDB")});
        copiar(cheia, arquivo);
        const auto backup = rodar(QStringLiteral("gbak"),
                                  {QStringLiteral("-b"), QStringLiteral("-user"), padrao.user,
                                   arquivo, copiaDeSeguranca});
        const auto restore = backup ? rodar(QStringLiteral("gbak"),
                                            {QStringLiteral("-c"), QStringLiteral("-user"),
                                             padrao.user, copiaDeSeguranca, restaurado})
                                    : std::nullopt;
        if (!restore) {
            state.SkipWithError("gbak failed");
            return;
        }
        referencias.push_back(backup->segundos + restore->segundos);
        escritosReferencia.push_back(backup->bytesEscritos + restore->bytesEscritos
                                     - backup->bytesCancelados - restore->bytesCancelados);
        state.ResumeTiming();
    }
    limparPasta(pasta.path(), {});
    double s = 0, w = 0, c = 0, r = 0, wr = 0;
    for (size_t i = 0; i < segundos.size(); ++i) {
        s += segundos[i];
        w += escritos[i];
        c += cancelados[i];
        r += referencias[i];
        wr += escritosReferencia[i];
    }
    const double n = double(segundos.size());
    state.counters["arquivo_MB"] = tamanho / 1e6;
    state.counters["atualizacao_s"] = s / n;
    state.counters["escrita_MB"] = w / n / 1e6;
    state.counters["escrita_x_arquivo"] = w / n / tamanho;
    // What reached the disk: the writes less the pages of files removed before they were
    // written out (the sorts of the index builds).
    state.counters["cancelada_MB"] = c / n / 1e6;
    state.counters["no_disco_x_arquivo"] = (w - c) / n / tamanho;
    state.counters["ref_s"] = r / n;
    state.counters["ref_escrita_MB"] = wr / n / 1e6;
    state.counters["razao"] = s / r;
}
BENCHMARK(AtualizacaoDeUmaLojaDe100000Linhas)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace
