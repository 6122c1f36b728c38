/*
 * Starts the run, with largest_free_block as its measure of free memory.
 */
#include <vector>

#include "app/run.h"
#include "platform/process.h"

int main(int count, char** words) {
    return vistrel::run(std::vector<std::string>(words, words + count), vistrel::largest_free_block);
}
