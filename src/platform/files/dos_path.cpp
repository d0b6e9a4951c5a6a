// DOS path text to host path.
#include <dirent.h>
#include <sys/stat.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/files/dos_files.h"
#include "platform/files/dos_io.h"

namespace platform {
namespace {

// Starts a DOS path that is a host path as written. No DOS path holds it, and no host path can.
constexpr char kHostPathMark = '\0';

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string UpperCased(std::string text) {
    for (char& c : text) c = Upper(c);
    return text;
}

bool Exists(const std::string& hostPath, struct stat* status = nullptr) {
    struct stat st {};
    return ::lstat(hostPath.c_str(), status != nullptr ? status : &st) == 0;
}

bool EqualIgnoringCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return i == a.size() && b[i] == '\0';
}

// The name on disk of `component` in `directory`: the exact name when it exists, else the first
// entry (in directory order) that equals it without regard to case; empty when there is none.
std::string FindComponent(const std::string& directory, const std::string& component) {
    if (Exists(directory + "/" + component)) return component;
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return {};
    std::string found;
    while (const dirent* entry = ::readdir(dir)) {
        if (EqualIgnoringCase(component, entry->d_name)) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The first `count` components joined by "/" after `root`.
std::string Joined(const std::string& root, const std::vector<std::string>& components,
                   size_t count) {
    std::string path = root;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) path += '/';
        path += components[i];
    }
    return path;
}

}  // namespace

bool DirectoryPathFits(const std::string& dosDirectory) {
    constexpr size_t kLongestFileName = 12;  // "NAME0001.EXT"
    const std::string host = HostPath(dosDirectory);
    if (host.size() + 1 + kLongestFileName >= PATH_MAX) return false;
    for (const std::string& component : Components(host))
        if (component.size() > NAME_MAX) return false;
    return true;
}

std::string HostPath(const std::string& dosPath) {
    bool ignored = false;
    return io::HostPathOfFile(dosPath, ignored);
}

std::string DosPathOfHostPath(const std::string& hostPath) { return kHostPathMark + hostPath; }

std::string DirectoryPrefixOf(const std::string& hostPath) {
    const size_t slash = hostPath.find_last_of('/');
    return slash == std::string::npos ? std::string() : hostPath.substr(0, slash + 1);
}

std::string io::HostPathOfFile(const std::string& dosPath, bool& regularAsWritten) {
    regularAsWritten = false;
    if (!dosPath.empty() && dosPath[0] == kHostPathMark) {
        std::string host = dosPath.substr(1);
        struct stat st {};
        regularAsWritten = Exists(host, &st) && S_ISREG(st.st_mode);
        return host;
    }
    std::string path = dosPath;
    for (char& c : path)
        if (c == '\\') c = '/';
    bool absolute = false;
    if (path.size() >= 2 && path[1] == ':' && Upper(path[0]) >= 'A' && Upper(path[0]) <= 'Z') {
        path.erase(0, 2);  // every drive is the root of the one file system
        absolute = true;
    }
    if (!path.empty() && path[0] == '/') absolute = true;
    const bool trailingSeparator = !path.empty() && path.back() == '/';

    const std::vector<std::string> components = Components(path);
    // Most paths exist as written, or all but their last component do: a leading run of
    // components that exists as it stands needs no directory scan, and one lstat per try from
    // the whole path backwards finds it.
    const std::string root = absolute ? "/" : "";
    size_t exact = components.size();
    struct stat whole {};
    if (exact > 0 && Exists(Joined(root, components, exact), &whole)) {
        regularAsWritten = S_ISREG(whole.st_mode) && !trailingSeparator;
    } else {
        while (exact > 0 && !Exists(Joined(root, components, exact))) --exact;
    }
    std::string host = Joined(root, components, exact);

    bool missing = false;  // from the first component that does not exist on, all are new
    for (size_t i = exact; i < components.size(); ++i) {
        const std::string& component = components[i];
        std::string name;
        if (component == "." || component == "..") {
            name = component;
        } else if (!missing) {
            name = FindComponent(host.empty() ? "." : host, component);
            missing = name.empty();
        }
        if (missing) name = UpperCased(component);
        if (!host.empty() && host.back() != '/') host += '/';
        host += name;
    }
    if (trailingSeparator && !host.empty() && host.back() != '/') host += '/';
    return host;
}

}  // namespace platform
