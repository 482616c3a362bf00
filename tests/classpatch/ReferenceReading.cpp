// The plain reading of the rules.
#include "classpatch/ReferenceReading.h"

#include <algorithm>

namespace {

const std::string kCanvas = "javax/microedition/lcdui/Canvas";
const std::string kGameCanvas = "javax/microedition/lcdui/game/GameCanvas";
const std::string kFullCn = "com/hellomoto/fullscreen/FullCn";
const std::string kHelper = "com/zidodevudurududu/CanvasPlus";
const std::string kHelperGame = "com/zidodevudurududu/CobaltrixGameCanvas";
const std::string kFullCanvas = "com/nokia/mid/ui/FullCanvas";
const std::string kHelperFull = "com/zidodevudurududu/FullCn";

// The names a hierarchy walk may end at for a class to count as a canvas: the original canvas
// classes and the helper names they are renamed to.
bool CanvasFamily(const std::string& n) {
    return n == kGameCanvas || n == kCanvas || n == kFullCn || n == kHelper || n == kHelperGame ||
           n == kFullCanvas || n == kHelperFull;
}

// Pool indices of the Utf8 entries the scan has noted; 0 means not seen, since index 0 is never a
// pool entry.
struct Noted {
    int getHeight = 0, getWidth = 0, intDesc = 0, canvasName = 0, fullCanvas = 0, displayable = 0,
        font = 0, getFont = 0, directGraphics = 0, drawPixels = 0;
};

}  // namespace

bool ReferenceHierarchy::IsCanvasDescendant(const std::string& name) {
    std::string root = name;
    bool known = false;
    // Follows rows from child to parent; at most rows.size() steps, so a cycle in the rows cannot
    // loop forever. With rows (A, B) and (B, kCanvas), A leads to B and then to kCanvas, which is
    // in the family, so A is a descendant.
    for (std::size_t step = 0; step < rows.size(); ++step) {
        auto row =
            std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == root; });
        if (row == rows.end()) break;
        known = true;
        root = row->second;
    }
    if (known) return CanvasFamily(root);
    // A name with no row is kept in pending once, without duplicates, and counts as no descendant
    // for now.
    if (std::find(pending.begin(), pending.end(), name) == pending.end()) pending.push_back(name);
    return false;
}

ReferenceResult ReadReference(const Bytes& file, const ParsedClass& parsed, bool keyConv,
                              bool fontReplace, ReferenceHierarchy& hierarchy) {
    ReferenceResult out;
    out.expected = file;
    ClassFeatureFlags& r = out.result;
    Noted n;
    std::vector<std::string> texts(parsed.pool.size());

    // Only Utf8 entries (tag 1) are scanned; pool index 0 is never used, so the loop starts at 1.
    for (std::size_t i = 1; i < parsed.pool.size(); ++i) {
        if (parsed.pool[i].tag != 1) continue;
        std::string t = parsed.pool[i].text;
        const std::size_t m = t.size();
        const int index = static_cast<int>(i);
        // Only the first "()I" entry is noted.
        if (m == 3 && t == "()I" && n.intDesc == 0) n.intDesc = index;
        bool ended = false;
        // Slides a 4-character window over the text; each rule is chosen by the window's word and
        // then checks a full name at a fixed distance back, for example "Canv" at 25 of kCanvas's
        // 31 characters.
        for (std::size_t w = 0; m >= 4 && w + 4 <= m; ++w) {
            const std::string word = t.substr(w, 4);
            // True when p starts back characters before the window and fits inside the text; the
            // text may go on past p, which is why the exact-length checks (m == 31, m == 40)
            // decide what is noted as the canvas name.
            auto at = [&](std::size_t back, const std::string& p) {
                return w >= back && w - back + p.size() <= m &&
                       t.compare(w - back, p.size(), p) == 0;
            };
            // Overwrites with.size() characters in place; each replacement name has the length of
            // the one it replaces (31, 40 and 27 characters), so the entry and the file keep their
            // sizes.
            auto replace = [&](std::size_t back, const std::string& with) {
                t.replace(w - back, with.size(), with);
            };
            bool end = false;
            if (ended) {
                // Only Nokia's full canvas is renamed after the rule that ended the scan.
                if (word == "noki" && at(4, kFullCanvas)) {
                    replace(4, kHelperFull);
                    r |= FEAT_NOKIA_API;
                } else if (word == "zido" && at(4, kHelperFull)) {
                    r |= FEAT_NOKIA_API;
                }
            } else if (word == "etHe") {
                // Each exact method or class name that is found is noted by its index and ends the
                // scan of this entry.
                if ((end = t == "getHeight")) n.getHeight = index;
            } else if (word == "zido") {
                if (at(4, kHelperFull)) {
                    r |= FEAT_NOKIA_API;
                    if (n.fullCanvas == 0 && t == kHelperFull) {
                        n.fullCanvas = index;
                        end = true;
                    }
                } else if ((end = at(4, kHelper))) {
                    r |= FEAT_CANVASPLUS;
                    // Each matching entry of length 31 overwrites canvasName, so the last such
                    // entry in the pool is the one noted.
                    if (m == 31) n.canvasName = index;
                }
            } else if (word == "meCa") {
                // Once a game canvas has been found in an earlier entry, any later "meCa" just
                // ends the scan without renaming.
                if (r & FEAT_GAME_CANVAS) {
                    end = true;
                } else if (at(32, kGameCanvas) || at(32, kHelperGame)) {
                    if (at(32, kGameCanvas)) replace(32, kHelperGame);
                    r |= FEAT_GAME_CANVAS;
                    if (m == 40) n.canvasName = index;
                    end = true;
                }
            } else if (word == "Rele" || word == "Repe" || word == "Pres") {
                const std::string key = word == "Rele"   ? "keyReleased"
                                        : word == "Repe" ? "keyRepeated"
                                                         : "keyPressed";
                // With key conversion off, any of these three words ends the scan without a
                // change.
                if (!keyConv) {
                    end = true;
                } else if (t == key) {
                    // The last letter becomes 'e', so "keyPressed" turns into "keyPressee" with
                    // the same length.
                    t.back() = 'e';
                    r |= FEAT_KEY_EVENTS;
                    end = true;
                }
            } else if (word == "awPi") {
                if ((end = t == "drawPixels")) n.drawPixels = index;
            } else if (word == "etWi") {
                if ((end = t == "getWidth")) n.getWidth = index;
            } else if (word == "noki") {
                if (at(4, kFullCanvas)) {
                    replace(4, kHelperFull);
                    r |= FEAT_NOKIA_API;
                    if (n.fullCanvas == 0 && t == kHelperFull) {
                        n.fullCanvas = index;
                        end = true;
                    }
                } else if (at(4, "com/nokia/mid/")) {
                    r |= FEAT_NOKIA_API;
                }
            } else if (word == "Disp") {
                if ((end = t == "javax/microedition/lcdui/Displayable")) n.displayable = index;
            } else if (word == "/Fon") {
                // With font replacement off any "/Fon" ends the scan; with it on, only the exact
                // class name is noted.
                end = !fontReplace || t == "javax/microedition/lcdui/Font";
                if (fontReplace && end) n.font = index;
            } else if (word == "etFo") {
                end = !fontReplace || t == "getFont";
                if (fontReplace && end) n.getFont = index;
            } else if (word == "moto") {
                if ((end = at(9, kFullCn))) {
                    replace(9, kHelper);
                    r |= FEAT_MOTO_FULLCN;
                    if (m == 31) n.canvasName = index;
                }
            } else if (word == "ctGr") {
                if ((end = t == "com/nokia/mid/ui/DirectGraphics")) n.directGraphics = index;
            } else if (word == "Canv") {
                if ((end = at(25, kCanvas))) {
                    replace(25, kHelper);
                    r |= FEAT_MIDP_CANVAS;
                    if (m == 31) n.canvasName = index;
                }
            }
            // Once a window ends the scan, every later window of this entry goes to the ended
            // branch.
            ended = ended || end;
        }
        texts[i] = t;
        // Writes the text back after the Utf8 entry's tag byte and two-byte length, which is why
        // the offset is +3.
        std::copy(t.begin(), t.end(), out.expected.begin() + parsed.pool[i].offset + 3);
    }

    // Member references, compared by index as the rules say.
    auto nameOf = [&](int cls) { return static_cast<int>(parsed.pool.at(cls).first); };
    const int T = parsed.thisClass, S = parsed.superClass;
    int own = 0, canvasRef = 0;
    // A super class index of 0 means no super class, so no row is added.
    if (S != 0) {
        // The row uses the texts after renaming, so a renamed super class is recorded under its
        // helper name.
        hierarchy.rows.emplace_back(texts[nameOf(T)], texts[nameOf(S)]);
        // When the super class is the noted canvas, this class is the own class and its super
        // class is the canvas reference for redirected font calls.
        if (n.canvasName != 0 && nameOf(S) == n.canvasName) {
            canvasRef = S;
            own = T;
        } else if (n.fullCanvas != 0 && nameOf(S) == n.fullCanvas) {
            own = T;
        }
    }
    std::vector<std::size_t> fontCalls;
    for (std::size_t i = 1; i < parsed.pool.size(); ++i) {
        const PoolEntry& e = parsed.pool[i];
        // Tags 10 and 11 are method and interface-method references; first is the class index and
        // second the name-and-type index.
        if (e.tag != 10 && e.tag != 11) continue;
        const int cls = e.first, cname = nameOf(cls);
        const int name = parsed.pool.at(e.second).first, desc = parsed.pool.at(e.second).second;
        const bool asks =
            (n.getHeight && name == n.getHeight) || (n.getWidth && name == n.getWidth);
        const bool intDesc = n.intDesc && desc == n.intDesc;
        const bool found = r & FEAT_SCREEN_SIZE;
        bool done = false;
        if (own && cls == own) {
            done = found;
            if (!found && intDesc && asks) r |= FEAT_SCREEN_SIZE;
        } else if (n.canvasName && cname == n.canvasName) {
            canvasRef = cls;
            done = found;
            if (!found && asks) r |= FEAT_SCREEN_SIZE;
        } else if (n.fullCanvas && cname == n.fullCanvas) {
            // A full-canvas reference is used for font calls only when no canvas reference was
            // found first.
            if (!canvasRef) canvasRef = cls;
            done = found;
            if (!found && asks) r |= FEAT_SCREEN_SIZE;
        } else if (n.displayable && cname == n.displayable) {
            done = found;
            if (!found && asks) r |= FEAT_SCREEN_SIZE;
        } else if (n.getFont && n.font && cname == n.font) {
            if (name == n.getFont) {
                fontCalls.push_back(e.offset);
                r |= FEAT_FONT;
            }
        } else if (n.drawPixels && n.directGraphics && cname == n.directGraphics) {
            if (name == n.drawPixels) r |= FEAT_DRAW_PIXELS;
        }
        // A call that matched no branch still raises the screen-size flag when the class walks up
        // to the canvas family in the hierarchy.
        if (!done && !(r & FEAT_SCREEN_SIZE) && intDesc && asks &&
            hierarchy.IsCanvasDescendant(texts[cname]))
            r |= FEAT_SCREEN_SIZE;
    }

    if (!fontCalls.empty()) {
        const std::size_t k = parsed.pool.size();
        // With no canvas reference, a Class entry at index k naming a new Utf8 entry at k+1 is
        // appended; for a pool size of 20 the entries are 20 and 21 and the count at bytes 8 and 9
        // becomes 22.
        if (canvasRef == 0) {
            Bytes added{
                7, static_cast<std::uint8_t>((k + 1) >> 8), static_cast<std::uint8_t>(k + 1), 1, 0,
                31};
            added.insert(added.end(), kHelper.begin(), kHelper.end());
            // Appended at the end of the pool, so the indices of every existing entry stay as they
            // were.
            out.expected.insert(out.expected.begin() + parsed.poolEnd, added.begin(), added.end());
            out.expected[8] = static_cast<std::uint8_t>((k + 2) >> 8);
            out.expected[9] = static_cast<std::uint8_t>(k + 2);
            canvasRef = static_cast<int>(k);
        }
        for (const std::size_t at : fontCalls) {
            // Bytes 1 and 2 of each getFont reference are its class index, written big-endian to
            // point at canvasRef.
            out.expected[at + 1] = static_cast<std::uint8_t>(canvasRef >> 8);
            out.expected[at + 2] = static_cast<std::uint8_t>(canvasRef);
        }
    }
    return out;
}
