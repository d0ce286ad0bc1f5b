#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace orlek {

// Adds one entry to blocks of sorted entries (each a struct with a vector
// `sorted` and whatever tables `finish` derives from it). The live blocks'
// sizes stay distinct powers of two, largest first, as in a binary counter:
// the entry goes in as a block of one and merges with its left neighbour
// while that one is no larger, so each entry is merged again only a
// logarithmic number of times. Blocks past the live ones, and the scratch
// block, keep their storage for the next entries.
template <class Block, class Entry, class Less, class Finish>
void insertIntoSortedBlocks(std::vector<Block>& blocks, std::size_t& liveBlocks, Block& scratch,
                            const Entry& entry, Less less, Finish finish) {
    if (blocks.size() == liveBlocks) blocks.emplace_back();
    Block& single = blocks[liveBlocks++];
    single.sorted.assign(1, entry);
    finish(single);
    while (liveBlocks >= 2 &&
           blocks[liveBlocks - 2].sorted.size() <= blocks[liveBlocks - 1].sorted.size()) {
        Block& left = blocks[liveBlocks - 2];
        const Block& right = blocks[liveBlocks - 1];
        scratch.sorted.clear();
        std::merge(left.sorted.begin(), left.sorted.end(), right.sorted.begin(), right.sorted.end(),
                   std::back_inserter(scratch.sorted), less);
        std::swap(left.sorted, scratch.sorted);
        finish(left);
        --liveBlocks;
    }
}

}  // namespace orlek
