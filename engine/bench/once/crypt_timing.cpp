// Encryption and decryption through the entry points, one call per character or token as the
// program makes them, against the floor of that interface: the same tokens written to a file that
// stays open, with one write of the system's own for each (write(), WriteFile). The standard
// library alone, so that it runs where the Google Benchmark bench is not built (Windows, under
// Wine), and the figures of two systems compare.
//   crypt_timing FOLDER [KIB [ROUNDS]]   (KIB of text, 256 unless given; 3 rounds)
// FOLDER is made and emptied; the key files go into FOLDER/keys. Each round measures, in turn: the
// floor in the key files' folder and in another one (FOLDER/elsewhere); encryption with every path
// given in each form a caller may pass (a drive letter and "/", the system's native absolute form,
// relative to the working folder), the cipher file beside the key files and elsewhere; and
// decryption in each form. Prints, for each, the median microseconds per call over the rounds,
// the lowest and the highest, and the median against its floor.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "encryptdecrypt.h"
#include "once/token_file.h"
#include "sample_text.h"
#include "through_entry_points.h"

namespace {

namespace fs = std::filesystem;
using engine::bench::secondsSince;

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The key files' names in one form: each file is named by `prefix` and its name.
struct KeyNames {
  std::string e, d, n;
};

KeyNames keyNamesUnder(const std::string& prefix) {
  return {prefix + "e.txt", prefix + "d.txt", prefix + "n.txt"};
}

// A 2048-bit key with e = 65537 made in `keys` by the engine's own findprime, calcn and
// calcdfrome, and the token of every character code, made by encryptmsg once.
std::array<std::string, 256> makeKey(const fs::path& keys) {
  const KeyNames key = keyNamesUnder((keys / "").string());
  const std::string p = (keys / "p.txt").string(), q = (keys / "q.txt").string();
  const std::string pq = (keys / "pq.txt").string(), cipher = (keys / "tokens.txt").string();
  writeText(key.e, "65537\n");
  for (int attempt = 0;; ++attempt) {
    if (attempt == 8) throw std::runtime_error("the engine could not make a key");
    if (findprime(1024, p.c_str()) != ENCRYPTDECRYPT_OK ||
        findprime(1024, q.c_str()) != ENCRYPTDECRYPT_OK) {
      continue;
    }
    writeText(pq, readText(p) + readText(q));
    if (calcn(pq.c_str(), key.n.c_str()) == ENCRYPTDECRYPT_OK &&
        calcdfrome(pq.c_str(), key.e.c_str(), key.d.c_str()) == ENCRYPTDECRYPT_OK) {
      break;
    }
  }
  writeText(cipher, "");
  releasefiles();
  for (int code = 0; code < 256; ++code) {
    if (encryptmsg(static_cast<std::int16_t>(code), key.e.c_str(), key.n.c_str(), cipher.c_str()) ==
        ENCRYPTDECRYPT_FAILED) {
      throw std::runtime_error("encryptmsg failed");
    }
  }
  releasefiles();
  std::array<std::string, 256> tokens;
  std::istringstream text(readText(cipher));
  for (std::string& token : tokens) {
    if (!std::getline(text, token, '+')) throw std::runtime_error("a token is missing");
    token += '+';
  }
  return tokens;
}

double writeFloor(const std::array<std::string, 256>& tokens, const std::string& path,
                  const std::vector<std::string>& lines) {
  const auto start = std::chrono::steady_clock::now();
  {
    engine::bench::TokenFile file(path);
    for (const std::string& line : lines) {
      for (const char c : line) file.write(tokens[static_cast<unsigned char>(c)]);
      file.write("\r\n");
    }
  }
  return secondsSince(start);
}

// A path form, and the prefix of every path in it: the drive letter form that the program hands
// over ("c:/..." on Linux, the volume's own letter on Windows), the system's native absolute form,
// and the form relative to the working folder, which is FOLDER.
struct Form {
  std::string name;
  std::string prefix;
};

std::vector<Form> formsFor(const fs::path& folder) {
  const std::string native = (fs::absolute(folder) / "").string();
  std::string drive = native;
  std::replace(drive.begin(), drive.end(), '\\', '/');
  if (drive.front() == '/') drive = "c:" + drive;
  return {{"drive", drive}, {"native", native}, {"relative", ""}};
}

struct Figures {
  std::vector<double> seconds;

  double median() const {
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t middle = sorted.size() / 2;
    return sorted.size() % 2 != 0 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  }
  double lowest() const { return *std::min_element(seconds.begin(), seconds.end()); }
  double highest() const { return *std::max_element(seconds.begin(), seconds.end()); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: crypt_timing FOLDER [KIB [ROUNDS]]\n";
    return 2;
  }
  try {
    const fs::path folder = fs::absolute(argv[1]);
    const std::size_t kib = argc > 2 ? std::stoul(argv[2]) : 256;
    const int rounds = argc > 3 ? std::stoi(argv[3]) : 3;
    fs::remove_all(folder);
    fs::create_directories(folder / "keys");
    fs::create_directories(folder / "elsewhere");
    fs::current_path(folder);
    const std::array<std::string, 256> tokens = makeKey(folder / "keys");
    // Key files as a user's are, written more than a few seconds before: a file written just now
    // is read afresh at each call while a later write could keep its time stamp.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const std::vector<std::string> lines = engine::bench::sampleLines(kib * 1024);
    std::size_t characters = 0;
    for (const std::string& line : lines) characters += line.size();
    const std::array<std::string, 2> layouts = {"keys", "elsewhere"};
    const std::vector<Form> forms = formsFor(folder);

    std::map<std::string, Figures> figures;
    for (int round = 0; round < rounds; ++round) {
      for (const std::string& layout : layouts) {
        figures["floor " + layout].seconds.push_back(
            writeFloor(tokens, (folder / layout / "floor.txt").string(), lines));
      }
      for (const Form& form : forms) {
        const KeyNames key = keyNamesUnder(form.prefix + "keys/");
        for (const std::string& layout : layouts) {
          const std::string name = "cipher-" + form.name + ".txt";
          std::string cipher = form.prefix + layout;
          cipher += "/" + name;
          // As the program runs it: the file emptied (under its native name: the drive form is the
          // engine's alone), the run's ends told to the engine.
          writeText(folder / layout / name, "");
          releasefiles();
          const double seconds =
              engine::bench::encryptThroughEntryPoints(key.e, key.n, cipher, lines);
          releasefiles();
          figures["encrypt " + form.name + " " + layout].seconds.push_back(seconds);
        }
        std::istringstream cipher(readText(folder / "keys" / ("cipher-" + form.name + ".txt")));
        figures["decrypt " + form.name].seconds.push_back(
            engine::bench::decryptThroughEntryPoints(cipher, key.d, key.n, lines));
      }
    }

    const double perCall = 1e6 / static_cast<double>(characters);
    std::cout << "characters=" << characters << " lines=" << lines.size() << " rounds=" << rounds
              << " folder=" << folder.string() << "\n"
              << std::fixed << std::setprecision(2);
    auto show = [&](const std::string& name, const std::string& against) {
      const Figures& measured = figures.at(name);
      std::cout << std::left << std::setw(26) << name
                << " median_us=" << measured.median() * perCall
                << " low_us=" << measured.lowest() * perCall
                << " high_us=" << measured.highest() * perCall;
      if (!against.empty()) {
        std::cout << " per_" << against.substr(0, against.find(' ')) << "="
                  << measured.median() / figures.at(against).median();
      }
      std::cout << "\n";
    };
    for (const std::string& layout : layouts) show("floor " + layout, "");
    for (const Form& form : forms) {
      for (const std::string& layout : layouts) {
        show("encrypt " + form.name + " " + layout, "floor " + layout);
      }
    }
    for (const Form& form : forms) show("decrypt " + form.name, "encrypt " + form.name + " keys");
    for (const Form& form : forms) {
      std::cout << "keys_per_elsewhere " << form.name << "="
                << figures.at("encrypt " + form.name + " keys").median() /
                       figures.at("encrypt " + form.name + " elsewhere").median()
                << "\n";
    }
    // A key file made owner-only may refuse its removal (so Wine does): the folder is emptied
    // again at the next run.
    fs::current_path(folder.parent_path());
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  } catch (const std::exception& failure) {
    std::cerr << "crypt_timing: " << failure.what() << "\n";
    return 1;
  }
  return 0;
}
