#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The folder of the running executable: the programs keep their settings and skins beside it.
std::filesystem::path programFolder();

const char* packageVersion();

// What a program needs to tell its own folder from an installed one.
struct ProgramIdentity {
    std::string name;                     // "tessel" or "caliper": share/<name>, the user folder
    std::filesystem::path settingsFile;   // relative to the program folder: "config/config.ini"
    std::string version = packageVersion(); // the running version (an upgrade seeds again)
};

// Where the program works and how that folder was found.
struct FolderChoice {
    enum class Kind {
        OwnFolder,   // a writable folder holding its own settings: the build folder or --dir
        UserFolder,  // an installed program: the user's folder, seeded from the read-only data
        AsGiven,     // neither: the folder as the user or the executable gave it (as before)
    };
    Kind kind = Kind::AsGiven;
    std::filesystem::path folder;
    std::filesystem::path dataFolder;     // the read-only data the user folder was seeded from
    std::string error;                    // not empty: the user folder could not be prepared
};

// The places the choice looks at; the defaults come from the running process.
struct FolderEnvironment {
    std::filesystem::path executableFolder; // empty: programFolder()
    std::string xdgDataHome;                // $XDG_DATA_HOME
    std::string home;                       // $HOME
    static FolderEnvironment current();
};

// Chooses the program folder. `requested` is --dir (empty when not given), else the
// executable's folder is the candidate. A writable candidate holding its settings file is
// used as it is, so development and the tests work as they always did. A read-only candidate
// with settings, or an executable in <prefix>/bin with <prefix>/share/<name> beside it, is an
// installed program: it works in $XDG_DATA_HOME/<name> (~/.local/share/<name>), seeded from
// the read-only data on its first start and after an upgrade.
FolderChoice chooseProgramFolder(const ProgramIdentity& program,
                                 const std::filesystem::path& requested,
                                 const FolderEnvironment& environment = FolderEnvironment::current());

// The result of bringing a user folder up to date with the read-only data.
struct SeedResult {
    bool ok = true;
    bool walked = false;  // false: the folder was already seeded by this version
    int filesAdded = 0;   // files copied or pictures linked
    std::string error;
};

// Seeds `userFolder` from `dataFolder`:
// - nothing happens when the folder was seeded by `version` already (the usual start);
// - a file the data has and that was never seeded before is copied (settings, texts, macros)
//   or, for a picture, linked to the read-only copy; a file already in the user folder is never
//   replaced, and a file seeded before and deleted by the user since stays deleted;
// - links to pictures follow the data (a newer version's picture, a removed one);
// - `.seeded` in the user folder records the version and every file seeded; it is written last,
//   so a start cut off half way seeds the rest next time.
SeedResult seedUserFolder(const std::filesystem::path& dataFolder,
                          const std::filesystem::path& userFolder, const std::string& version);

// The version the programs were built as (what an upgrade changes).
const char* packageVersion();

// chooseProgramFolder for the running process: `folder` holds --dir (or nothing) on the way in
// and the folder to work in on the way out. False (with the reason) when the user folder of an
// installed program cannot be prepared.
bool resolveProgramFolder(const ProgramIdentity& program, std::filesystem::path& folder,
                          std::string& error);

// The name of the record seedUserFolder keeps in the user folder.
inline constexpr const char* kSeedRecordName = ".seeded";

} // namespace platform
