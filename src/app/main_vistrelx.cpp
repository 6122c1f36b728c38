/*
 * Starts the run once wildcards in the command line are expanded, with free_extended_memory as its
 * measure of free memory.
 */
#include <vector>

#include "app/run.h"
#include "platform/process.h"
#include "platform/wildcards.h"

int main(int count, char** words) {
    return vistrel::run(vistrel::expand_wildcards(std::vector<std::string>(words, words + count)),
                        vistrel::free_extended_memory);
}
