// orvik_artgen DATA_DIR ART_DIR: draws every picture and synthesises every sound of Orvik and
// Plexan. The boards and the sounds go to DATA_DIR, where the programs load them by path; the
// other pictures go to ART_DIR, from where the build compiles them in as resources.
#include "ArtCommon.h"
#include "Boards.h"
#include "Notices.h"
#include "Pictures.h"
#include "Sounds.h"
#include "Sprites.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Holds the handler that qInstallMessageHandler replaced, so that QuietHandler can pass on what it
// does not swallow.
QtMessageHandler defaultHandler = nullptr;

// The offscreen platform complains about a missing runtime folder, which a picture generator
// does not need; every other message passes.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Both the level and the prefix must match, so a critical message with the same prefix still
    // gets through.
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths:"))) {
        return;
    }
    defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char* argv[]) {
    // Installed before the application object, because the platform's warnings can come while that
    // object is being built.
    defaultHandler = qInstallMessageHandler(QuietHandler);
    QGuiApplication app(argc, argv);
    // The program's own name counts, so two folders make 3. QGuiApplication has already taken out
    // the options it knows: "orvik_artgen -platform offscreen data art" starts with 5 and arrives
    // here with 3.
    if (argc != 3) {
        std::fprintf(stderr, "usage: orvik_artgen DATA_DIR ART_DIR\n");
        return 2;
    }
    const QString dataDir = QString::fromLocal8Bit(argv[1]);
    const QString artDir = QString::fromLocal8Bit(argv[2]);
    // mkpath also makes missing parent folders and succeeds for a folder that exists, so the
    // generator can run again over its earlier output.
    if (!QDir().mkpath(dataDir) || !QDir().mkpath(artDir)) {
        std::fprintf(stderr, "orvik_artgen: cannot make the output folders\n");
        return 1;
    }

    // The &= below always evaluates its right side, so one failed file does not stop the others
    // from being written; the failure shows only in the exit code.
    bool ok = true;
    ok &= Art::SavePicture(Art::MakeMarbleBoard(), dataDir + "/board.bmp", "BMP");
    ok &= Art::SavePicture(Art::MakePlainBoard(), dataDir + "/board2.bmp", "BMP");

    // Every sound is synthesised while this list is built, before the first file is written.
    const std::vector<std::pair<const char*, Art::Samples>> sounds = {
        {"Splash.wav", Art::MakeSplashSound()},
        {"move.wav", Art::MakeMoveSound()},
        {"move2.wav", Art::MakeMoveDoneSound()},
        {"invalid.wav", Art::MakeInvalidSound()},
        {"check.wav", Art::MakeCheckSound()},
        {"CheckWiz.wav", Art::MakeCheckWizSound()},
        {"CheckMateWiz.wav", Art::MakeCheckMateWizSound()},
    };
    for (const auto& [name, samples] : sounds) {
        ok &= Art::SaveWave(samples, dataDir + "/" + QLatin1String(name));
    }

    // Each set of strips is drawn once and serves twice: saved as pictures of its own and passed
    // to MakePiecesPanel.
    const Art::SpriteStrips tokens = Art::MakePieceStrips(Art::Tokens);
    const Art::SpriteStrips figures = Art::MakePieceStrips(Art::Figures);
    const Art::SpriteStrips taken = Art::MakeTakenStrips();
    const std::vector<std::pair<const char*, QImage>> pictures = {
        {"picPlayer1_0", tokens.red},
        {"picPlayer2_0", tokens.blue},
        {"picPlayerMask_0", tokens.mask},
        {"picPlayer1_1", figures.red},
        {"picPlayer2_1", figures.blue},
        {"picPlayerMask_1", figures.mask},
        {"PicTakenP1", taken.red},
        {"PicTakenP2", taken.blue},
        {"PicTakenMask", taken.mask},
        {"picSelect", Art::MakeSelect()},
        {"picSelectMask", Art::MakeSelectMask()},
        {"ImgSplash", Art::MakeSplash()},
        {"imgPlayer1Turn", Art::MakeTurnImage(true)},
        {"imgPlayer2Turn", Art::MakeTurnImage(false)},
        {"imgLogo", Art::MakeLogo()},
        {"ImgPieces_0", Art::MakePiecesPanel(tokens)},
        {"ImgPieces_1", Art::MakePiecesPanel(figures)},
        {"imgQueened", Art::MakeQueenedPanel()},
        {"frmCheckRed", Art::MakeCheckNotice(true)},
        {"frmCheckBlue", Art::MakeCheckNotice(false)},
        {"frmCheckMateRed", Art::MakeMateNotice(true)},
        {"frmCheckMateBlue", Art::MakeMateNotice(false)},
        {"frmWait", Art::MakeWaitPanel()},
        {"orvik", Art::MakeGameIcon()},
        {"plexan", Art::MakeDesignerIcon()},
    };
    // The names become resource file names: the designer loads picPlayer1_0.png, picPlayer2_0.png,
    // picPlayerMask_0.png and plexan.png from :/art, so renaming an entry here means changing its
    // loader too.
    for (const auto& [name, image] : pictures) {
        ok &= Art::SavePicture(image, artDir + "/" + QLatin1String(name) + ".png", "PNG");
    }
    return ok ? 0 : 1;
}
