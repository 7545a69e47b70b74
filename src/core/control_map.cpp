#include "core/control_map.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zarn {

// A trie node. A branch node uses 5 bits of the hash per level: `dataMap` marks the slots that
// hold a record inline, `nodeMap` the slots that hold a sub-node; both arrays are ordered by slot.
// A collision node holds two or more records whose ids have the same full hash.
//
// The trie is kept canonical (its shape depends only on the set of ids), which lets comparisons
// walk two tries side by side:
// - a sub-node always holds at least two records (a single record is stored inline instead);
// - a collision node sits directly below the deepest branch that also holds other records (a
//   branch whose only content is one collision node is replaced by that node), except that the
//   root is always a branch.
struct ControlMap::Node {
    struct Leaf {
        std::uint64_t hash;
        ControlPtr value;
    };
    bool collision = false;
    std::uint32_t dataMap = 0;
    std::uint32_t nodeMap = 0;
    std::vector<Leaf> leaves;
    std::vector<std::shared_ptr<const Node>> children;
};

namespace {

using Node = ControlMap::Node;
using NodePtr = std::shared_ptr<const Node>;
using Leaf = Node::Leaf;

constexpr unsigned kBitsPerLevel = 5;

std::uint32_t slotBit(std::uint64_t hash, unsigned shift)
{
    return std::uint32_t{1} << ((hash >> shift) & 31u);
}

// Bits set in `x`. std::popcount becomes a library call unless the build targets a processor
// with the instruction; this stays inline everywhere.
unsigned countBits(std::uint32_t x)
{
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0Fu;
    return unsigned((x * 0x01010101u) >> 24);
}

unsigned indexOf(std::uint32_t bitmap, std::uint32_t bit)
{
    return countBits(bitmap & (bit - 1));
}

bool isKey(const Leaf& leaf, std::uint64_t hash, std::string_view id)
{
    return leaf.hash == hash && leaf.value->id == id;
}

const NodePtr& emptyRoot()
{
    static const NodePtr empty = std::make_shared<const Node>();
    return empty;
}

bool isSingleton(const Node& node)
{
    return node.children.empty() && node.leaves.size() == 1;
}

NodePtr mergeTwo(Leaf a, Leaf b, unsigned shift)
{
    auto node = std::make_shared<Node>();
    if (a.hash == b.hash) {
        node->collision = true;
        node->leaves = {std::move(a), std::move(b)};
        return node;
    }
    const std::uint32_t bitA = slotBit(a.hash, shift);
    const std::uint32_t bitB = slotBit(b.hash, shift);
    if (bitA == bitB) {
        node->nodeMap = bitA;
        node->children.push_back(mergeTwo(std::move(a), std::move(b), shift + kBitsPerLevel));
    } else {
        node->dataMap = bitA | bitB;
        if (bitA < bitB)
            node->leaves = {std::move(a), std::move(b)};
        else
            node->leaves = {std::move(b), std::move(a)};
    }
    return node;
}

// A branch at `shift` holding the collision node `collision` (its records share `collisionHash`)
// and `leaf`, whose hash differs.
NodePtr mergeCollision(NodePtr collision, std::uint64_t collisionHash, Leaf leaf, unsigned shift)
{
    auto node = std::make_shared<Node>();
    const std::uint32_t bitC = slotBit(collisionHash, shift);
    const std::uint32_t bitL = slotBit(leaf.hash, shift);
    if (bitC == bitL) {
        node->nodeMap = bitC;
        node->children.push_back(mergeCollision(std::move(collision), collisionHash,
                                                std::move(leaf), shift + kBitsPerLevel));
    } else {
        node->nodeMap = bitC;
        node->children.push_back(std::move(collision));
        node->dataMap = bitL;
        node->leaves.push_back(std::move(leaf));
    }
    return node;
}

// Returns `node` with `leaf` stored; `added` tells whether the id was new.
NodePtr insert(const NodePtr& nodePtr, Leaf leaf, unsigned shift, bool& added)
{
    const Node& node = *nodePtr;
    if (node.collision) {
        const std::uint64_t hash = node.leaves.front().hash;
        if (leaf.hash != hash) {
            added = true;
            return mergeCollision(nodePtr, hash, std::move(leaf), shift);
        }
        auto copy = std::make_shared<Node>(node);
        for (Leaf& existing : copy->leaves) {
            if (existing.value->id == leaf.value->id) {
                existing = std::move(leaf);
                added = false;
                return copy;
            }
        }
        copy->leaves.push_back(std::move(leaf));
        added = true;
        return copy;
    }

    const std::uint32_t bit = slotBit(leaf.hash, shift);
    if (node.dataMap & bit) {
        const unsigned i = indexOf(node.dataMap, bit);
        const Leaf& existing = node.leaves[i];
        auto copy = std::make_shared<Node>(node);
        if (isKey(existing, leaf.hash, leaf.value->id)) {
            copy->leaves[i] = std::move(leaf);
            added = false;
            return copy;
        }
        NodePtr child = mergeTwo(existing, std::move(leaf), shift + kBitsPerLevel);
        copy->leaves.erase(copy->leaves.begin() + i);
        copy->dataMap &= ~bit;
        copy->nodeMap |= bit;
        copy->children.insert(copy->children.begin() + indexOf(copy->nodeMap, bit),
                              std::move(child));
        added = true;
        return copy;
    }
    if (node.nodeMap & bit) {
        const unsigned j = indexOf(node.nodeMap, bit);
        NodePtr child = insert(node.children[j], std::move(leaf), shift + kBitsPerLevel, added);
        auto copy = std::make_shared<Node>(node);
        copy->children[j] = std::move(child);
        return copy;
    }
    auto copy = std::make_shared<Node>(node);
    copy->dataMap |= bit;
    copy->leaves.insert(copy->leaves.begin() + indexOf(copy->dataMap, bit), std::move(leaf));
    added = true;
    return copy;
}

// Same as insert, but a branch that no other map holds (this map's own fresh copy, or one it built
// itself) is changed in place instead of copied; shared nodes are copied as before. This is what
// makes filling a new map with n records cost n small steps instead of n path copies.
void insertOwned(NodePtr& slot, Leaf leaf, unsigned shift, bool& added)
{
    if (slot.use_count() != 1 || slot->collision) {
        slot = insert(slot, std::move(leaf), shift, added);
        return;
    }
    // Only this map can reach the node, so changing it is not observable elsewhere.
    Node& node = const_cast<Node&>(*slot);
    const std::uint32_t bit = slotBit(leaf.hash, shift);
    if (node.dataMap & bit) {
        const unsigned i = indexOf(node.dataMap, bit);
        if (isKey(node.leaves[i], leaf.hash, leaf.value->id)) {
            node.leaves[i] = std::move(leaf);
            added = false;
            return;
        }
        NodePtr child = mergeTwo(std::move(node.leaves[i]), std::move(leaf), shift + kBitsPerLevel);
        node.leaves.erase(node.leaves.begin() + i);
        node.dataMap &= ~bit;
        node.nodeMap |= bit;
        node.children.insert(node.children.begin() + indexOf(node.nodeMap, bit), std::move(child));
        added = true;
        return;
    }
    if (node.nodeMap & bit) {
        insertOwned(node.children[indexOf(node.nodeMap, bit)], std::move(leaf),
                    shift + kBitsPerLevel, added);
        return;
    }
    node.dataMap |= bit;
    node.leaves.insert(node.leaves.begin() + indexOf(node.dataMap, bit), std::move(leaf));
    added = true;
}

// Returns `node` without the record `id`, or null when there is no such record. The result may
// be a singleton (the caller stores its record inline) or, below the root, a collision node
// standing in for a branch that held nothing else.
NodePtr erase(const Node& node, std::string_view id, std::uint64_t hash, unsigned shift)
{
    if (node.collision) {
        for (size_t i = 0; i < node.leaves.size(); ++i) {
            if (isKey(node.leaves[i], hash, id)) {
                auto copy = std::make_shared<Node>(node);
                copy->leaves.erase(copy->leaves.begin() + long(i));
                return copy;
            }
        }
        return nullptr;
    }

    const std::uint32_t bit = slotBit(hash, shift);
    std::shared_ptr<Node> copy;
    if (node.dataMap & bit) {
        const unsigned i = indexOf(node.dataMap, bit);
        if (!isKey(node.leaves[i], hash, id))
            return nullptr;
        copy = std::make_shared<Node>(node);
        copy->leaves.erase(copy->leaves.begin() + i);
        copy->dataMap &= ~bit;
    } else if (node.nodeMap & bit) {
        const unsigned j = indexOf(node.nodeMap, bit);
        NodePtr child = erase(*node.children[j], id, hash, shift + kBitsPerLevel);
        if (!child)
            return nullptr;
        copy = std::make_shared<Node>(node);
        if (isSingleton(*child)) {
            copy->children.erase(copy->children.begin() + j);
            copy->nodeMap &= ~bit;
            copy->dataMap |= bit;
            copy->leaves.insert(copy->leaves.begin() + indexOf(copy->dataMap, bit),
                                child->leaves.front());
        } else {
            copy->children[j] = std::move(child);
        }
    } else {
        return nullptr;
    }
    if (shift > 0 && copy->leaves.empty() && copy->children.size() == 1 &&
        copy->children.front()->collision)
        return copy->children.front();
    return copy;
}

void visitAll(const Node& node, const std::function<void(const ControlPtr&)>& visit)
{
    for (const Leaf& leaf : node.leaves)
        visit(leaf.value);
    for (const NodePtr& child : node.children)
        visitAll(*child, visit);
}

void gather(const Node& node, std::vector<const Leaf*>& out)
{
    for (const Leaf& leaf : node.leaves)
        out.push_back(&leaf);
    for (const NodePtr& child : node.children)
        gather(*child, out);
}

// Walks two tries side by side and reports ids whose entries are not the same. With `byValue`
// two different records that compare equal count as the same.
class Comparison {
public:
    Comparison(bool byValue, const std::function<void(const std::string&)>* report)
        : m_byValue(byValue), m_report(report)
    {
    }

    bool differs() const { return m_differs; }

    // Returns false once the walk can stop (a difference found and nobody to report it to).
    bool walk(const Node& a, const Node& b)
    {
        if (&a == &b)
            return true;
        if (a.collision || b.collision) {
            std::vector<const Leaf*> left, right;
            gather(a, left);
            gather(b, right);
            return compareLists(left, right);
        }
        const std::uint32_t all = a.dataMap | a.nodeMap | b.dataMap | b.nodeMap;
        for (std::uint32_t rest = all; rest != 0; rest &= rest - 1) {
            const std::uint32_t bit = rest & (~rest + 1);
            const Leaf* leafA = (a.dataMap & bit) ? &a.leaves[indexOf(a.dataMap, bit)] : nullptr;
            const Leaf* leafB = (b.dataMap & bit) ? &b.leaves[indexOf(b.dataMap, bit)] : nullptr;
            const Node* childA =
                (a.nodeMap & bit) ? a.children[indexOf(a.nodeMap, bit)].get() : nullptr;
            const Node* childB =
                (b.nodeMap & bit) ? b.children[indexOf(b.nodeMap, bit)].get() : nullptr;
            bool goOn = true;
            if (leafA && leafB) {
                if (isKey(*leafA, leafB->hash, leafB->value->id)) {
                    if (!same(leafA->value, leafB->value))
                        goOn = note(leafA->value->id);
                } else {
                    goOn = note(leafA->value->id) && note(leafB->value->id);
                }
            } else if (childA && childB) {
                goOn = walk(*childA, *childB);
            } else {
                std::vector<const Leaf*> left, right;
                if (leafA)
                    left.push_back(leafA);
                if (childA)
                    gather(*childA, left);
                if (leafB)
                    right.push_back(leafB);
                if (childB)
                    gather(*childB, right);
                goOn = compareLists(left, right);
            }
            if (!goOn)
                return false;
        }
        return true;
    }

private:
    bool same(const ControlPtr& a, const ControlPtr& b) const
    {
        return a == b || (m_byValue && *a == *b);
    }

    bool note(const std::string& id)
    {
        m_differs = true;
        if (!m_report)
            return false;
        (*m_report)(id);
        return true;
    }

    bool compareLists(const std::vector<const Leaf*>& left, const std::vector<const Leaf*>& right)
    {
        // A few records on the left (a record beside a new subtree, as when a whole tree
        // replaces a nearly empty one) are looked up in turn rather than through a hash table.
        constexpr std::size_t kScanned = 8;
        if (left.size() <= kScanned) {
            std::array<bool, kScanned> matched{};
            for (const Leaf* leaf : right) {
                std::size_t at = 0;
                while (at < left.size() && !isKey(*left[at], leaf->hash, leaf->value->id))
                    ++at;
                if (at == left.size()) {
                    if (!note(leaf->value->id))
                        return false;
                    continue;
                }
                matched[at] = true;
                if (!same(left[at]->value, leaf->value) && !note(leaf->value->id))
                    return false;
            }
            for (std::size_t at = 0; at < left.size(); ++at)
                if (!matched[at] && !note(left[at]->value->id))
                    return false;
            return true;
        }
        std::unordered_map<std::string_view, const Leaf*> byId;
        byId.reserve(left.size());
        for (const Leaf* leaf : left)
            byId.emplace(leaf->value->id, leaf);
        for (const Leaf* leaf : right) {
            auto it = byId.find(leaf->value->id);
            if (it == byId.end()) {
                if (!note(leaf->value->id))
                    return false;
                continue;
            }
            const bool equal = same(it->second->value, leaf->value);
            byId.erase(it);
            if (!equal && !note(leaf->value->id))
                return false;
        }
        for (const Leaf* leaf : left) {
            if (byId.count(leaf->value->id) && !note(leaf->value->id))
                return false;
        }
        return true;
    }

    bool m_byValue;
    const std::function<void(const std::string&)>* m_report;
    bool m_differs = false;
};

// Builds a trie from a batch of records in one pass per level: at each branch the records are
// distributed over the 32 slots by a counting sort (stable, so input order survives among records
// with the same hash), and every node is allocated once at its final size. The shape follows the
// canonical rules above, so the result equals what setting the records one by one gives.
class BulkBuilder {
public:
    struct Item {
        std::uint64_t hash;
        std::size_t order; // position in the input; later wins among equal ids
    };

    explicit BulkBuilder(std::vector<ControlPtr>& records) : m_records(records) {}

    std::size_t size() const { return m_size; }

    // The branch at `shift` holding [first, last); `scratch` has room for as many items and
    // may be overwritten.
    NodePtr branch(Item* first, Item* last, Item* scratch, unsigned shift)
    {
        // Most branches below the top levels hold a handful of records in a few of their 32
        // slots, so the loops go over the occupied slots only.
        std::array<std::uint32_t, 32> count{};
        std::uint32_t occupied = 0;
        for (const Item* it = first; it != last; ++it) {
            const unsigned slot = unsigned(it->hash >> shift) & 31u;
            ++count[slot];
            occupied |= std::uint32_t{1} << slot;
        }
        std::array<std::uint32_t, 32> start, next;
        std::uint32_t position = 0;
        for (std::uint32_t rest = occupied; rest != 0; rest &= rest - 1) {
            const unsigned slot = unsigned(std::countr_zero(rest));
            start[slot] = next[slot] = position;
            position += count[slot];
        }
        for (const Item* it = first; it != last; ++it)
            scratch[next[unsigned(it->hash >> shift) & 31u]++] = *it;

        // Slots with one record (after dropping records replaced by a later one with the same
        // id) hold it inline; the others hold a sub-node.
        auto node = std::make_shared<Node>();
        std::size_t leafCount = 0, childCount = 0;
        for (std::uint32_t rest = occupied; rest != 0; rest &= rest - 1) {
            const unsigned slot = unsigned(std::countr_zero(rest));
            Item* a = scratch + start[slot];
            if (count[slot] > 1 && sameHash(a, a + count[slot]))
                count[slot] = std::uint32_t(dropReplaced(a, a + count[slot]) - a);
            if (count[slot] == 1) {
                node->dataMap |= std::uint32_t{1} << slot;
                ++leafCount;
            } else {
                node->nodeMap |= std::uint32_t{1} << slot;
                ++childCount;
            }
        }
        node->leaves.reserve(leafCount);
        node->children.reserve(childCount);
        for (std::uint32_t rest = occupied; rest != 0; rest &= rest - 1) {
            const unsigned slot = unsigned(std::countr_zero(rest));
            Item* a = scratch + start[slot];
            Item* b = a + count[slot];
            if (b - a == 1) {
                node->leaves.push_back(take(*a));
            } else if (sameHash(a, b)) {
                auto collision = std::make_shared<Node>();
                collision->collision = true;
                collision->leaves.reserve(std::size_t(b - a));
                for (Item* it = a; it != b; ++it)
                    collision->leaves.push_back(take(*it));
                node->children.push_back(std::move(collision));
            } else {
                node->children.push_back(branch(a, b, first + start[slot], shift + kBitsPerLevel));
            }
        }
        return node;
    }

private:
    static bool sameHash(const Item* a, const Item* b)
    {
        for (const Item* it = a + 1; it != b; ++it)
            if (it->hash != a->hash)
                return false;
        return true;
    }

    // Keeps, among records of one hash, only the last record of each id, in input order;
    // returns the new end.
    Item* dropReplaced(Item* a, Item* b)
    {
        Item* out = a;
        for (Item* it = a; it != b; ++it) {
            const std::string& id = m_records[it->order]->id;
            bool replaced = false;
            for (Item* later = it + 1; later != b && !replaced; ++later)
                replaced = m_records[later->order]->id == id;
            if (!replaced)
                *out++ = *it;
        }
        return out;
    }

    Leaf take(const Item& item)
    {
        ++m_size;
        return Leaf{item.hash, std::move(m_records[item.order])};
    }

    std::vector<ControlPtr>& m_records;
    std::size_t m_size = 0;
};

} // namespace

ControlMap ControlMap::fromRecords(std::vector<ControlPtr> records, HashFunction hash)
{
    ControlMap map(hash);
    std::vector<BulkBuilder::Item> items;
    items.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i])
            items.push_back({hash(records[i]->id), i});
    if (items.empty())
        return map;
    std::vector<BulkBuilder::Item> scratch(items.size());
    BulkBuilder builder(records);
    map.m_root = builder.branch(items.data(), items.data() + items.size(), scratch.data(), 0);
    map.m_size = builder.size();
    return map;
}

std::uint64_t hashControlId(std::string_view id)
{
    return static_cast<std::uint64_t>(std::hash<std::string_view>{}(id));
}

ControlMap::ControlMap() : ControlMap(&hashControlId) {}

ControlMap::ControlMap(HashFunction hash) : m_root(emptyRoot()), m_hash(hash) {}

const ControlPtr* ControlMap::findSlot(std::string_view id) const
{
    const std::uint64_t hash = m_hash(id);
    const Node* node = m_root.get();
    unsigned shift = 0;
    while (true) {
        if (node->collision) {
            for (const Leaf& leaf : node->leaves)
                if (isKey(leaf, hash, id))
                    return &leaf.value;
            return nullptr;
        }
        const std::uint32_t bit = slotBit(hash, shift);
        if (node->dataMap & bit) {
            const Leaf& leaf = node->leaves[indexOf(node->dataMap, bit)];
            return isKey(leaf, hash, id) ? &leaf.value : nullptr;
        }
        if (!(node->nodeMap & bit))
            return nullptr;
        node = node->children[indexOf(node->nodeMap, bit)].get();
        shift += kBitsPerLevel;
    }
}

const Control* ControlMap::get(std::string_view id) const
{
    const ControlPtr* slot = findSlot(id);
    return slot ? slot->get() : nullptr;
}

ControlPtr ControlMap::find(std::string_view id) const
{
    const ControlPtr* slot = findSlot(id);
    return slot ? *slot : nullptr;
}

void ControlMap::set(ControlPtr control)
{
    if (!control)
        return;
    const std::uint64_t hash = m_hash(control->id);
    bool added = false;
    insertOwned(m_root, Leaf{hash, std::move(control)}, 0, added);
    if (added)
        ++m_size;
}

bool ControlMap::erase(std::string_view id)
{
    NodePtr root = zarn::erase(*m_root, id, m_hash(id), 0);
    if (!root)
        return false;
    m_root = std::move(root);
    --m_size;
    return true;
}

void ControlMap::forEach(const std::function<void(const ControlPtr&)>& visit) const
{
    visitAll(*m_root, visit);
}

void ControlMap::forEachDifference(const ControlMap& other,
                                   const std::function<void(const std::string&)>& visit) const
{
    if (m_root == other.m_root)
        return;
    // Against an empty map every id differs: no need to walk side by side.
    if (m_size == 0 || other.m_size == 0) {
        visitAll(m_size == 0 ? *other.m_root : *m_root,
                 [&visit](const ControlPtr& control) { visit(control->id); });
        return;
    }
    if (m_hash == other.m_hash) {
        Comparison comparison(false, &visit);
        comparison.walk(*m_root, *other.m_root);
        return;
    }
    std::vector<const Leaf*> left, right;
    gather(*m_root, left);
    gather(*other.m_root, right);
    for (const Leaf* leaf : left) {
        const Control* there = other.get(leaf->value->id);
        if (there != leaf->value.get())
            visit(leaf->value->id);
    }
    for (const Leaf* leaf : right)
        if (!get(leaf->value->id))
            visit(leaf->value->id);
}

bool ControlMap::operator==(const ControlMap& other) const
{
    if (m_root == other.m_root)
        return true;
    if (m_size != other.m_size)
        return false;
    if (m_hash == other.m_hash) {
        Comparison comparison(true, nullptr);
        comparison.walk(*m_root, *other.m_root);
        return !comparison.differs();
    }
    bool equal = true;
    forEach([&](const ControlPtr& control) {
        if (!equal)
            return;
        const Control* there = other.get(control->id);
        equal = there && (there == control.get() || *there == *control);
    });
    return equal;
}

} // namespace zarn
